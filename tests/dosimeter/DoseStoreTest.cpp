// The day's dose store: its tables, the filing of samples into band rows, what it reports, and
// the stored day across relaunches, midnight and resets (on a fake clock).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <utility>
#include <vector>

#include "DosimeterTestSupport.h"
#include "dosimeter/MockDecibelService.h"
#include "dosimeter/RootDecibelService.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

using namespace DosimeterTest;

namespace {

// The fixture talks to the process-wide store, so each test starts from whatever the test support
// has reset; store() adds the fixture's delegate on every access, and a test reads the delegate's
// calls in the order of its samples.
class DoseStore : public testing::Test {
protected:
    MockDecibelService& store()
    {
        MockDecibelService& s = MockDecibelService::sharedInstance();
        s.addDelegate(&delegate);
        return s;
    }
    /// A new process on the same files at the clock's time.
    void relaunch()
    {
        // The delegate is taken off before the relaunch and its calls are cleared after it, so
        // indexes into delegate.calls count from zero again. The clock is installed again so the
        // new store runs on the test's time.
        store().removeDelegate(&delegate);
        AppTestSupport::relaunch();
        clock.install();
        delegate.calls.clear();
    }
    // Files one sample through the fileSample helper and returns its success, which every test
    // asserts; the default half second makes two samples one second.
    bool file(int level, float seconds = 0.5f) { return fileSample(store(), delegate, level, seconds); }
    // Looks rows up by band key, not by level: OSHA keys are 85 to 115 in steps of 5, NIOSH keys
    // are 80, 85 and 88 to 100 in steps of 3.
    const NoiseInfo& osha(qint64 key) { return store().OSHATypeInfo().at(key); }
    const NoiseInfo& niosh(qint64 key) { return store().NIOSHTypeInfo().at(key); }

    FakeClock clock;
    RecordingStoreDelegate delegate;
};

}  // namespace

TEST_F(DoseStore, AFreshDayHoldsTheSevenRowsOfEachStandard)
{
    // One line per row index: both standards share the allowance and bar spacing at the same
    // index, and the allowance halves from 480 minutes, with the normal row at 0 minutes.
    struct Row {
        qint64 oshaKey, nioshKey, minutes;
        double spacing;
    };
    const Row rows[] = {{85, 80, 0, 0}, {90, 85, 480, 35}, {95, 88, 240, 35}, {100, 91, 120, 40},
                        {105, 94, 60, 45}, {110, 97, 30, 50}, {115, 100, 15, 55}};
    ASSERT_EQ(store().OSHATypeInfo().size(), 7u);
    ASSERT_EQ(store().NIOSHTypeInfo().size(), 7u);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.oshaKey);
        for (const NoiseInfo* info : {&osha(row.oshaKey), &niosh(row.nioshKey)}) {
            EXPECT_EQ(info->maxTimeValue, row.minutes);
            EXPECT_EQ(info->rightSpacing, row.spacing);
            EXPECT_EQ(info->normalNoise, row.minutes == 0);
            EXPECT_EQ(info->spendTimeValue, 0.0f);
            EXPECT_FALSE(info->active);
        }
    }
    // The normal rows show the level below which the day counts as safe.
    EXPECT_EQ(osha(85).dbValue, 90);
    // Only the normal rows show a value other than their key (85 shows 90, 80 shows 85); every
    // other row shows its own key, as 100 and 91 check.
    EXPECT_EQ(niosh(80).dbValue, 85);
    EXPECT_EQ(osha(100).dbValue, 100);
    EXPECT_EQ(niosh(91).dbValue, 91);
    // With no sample the average is 0 rather than a logarithm of zero energy.
    EXPECT_EQ(store().avgDBDayValue(), 0);
}

// OSHA rows cover key − 2 to key + 2 (88 to 92 go to 90), NIOSH rows key − 1 to key + 1 (87 to 89
// go to 88); everything below the first band goes to the normal row and everything above the last
// to the top row, up to 130.
TEST(DoseBands, EachLevelFallsInTheRowOfItsBand)
{
    struct Case {
        NoiseStandard standard;
        qint64 level, key;
    };
    const Case cases[] = {
        {NoiseStandard::OSHA, 0, 85},    {NoiseStandard::OSHA, 87, 85},   {NoiseStandard::OSHA, 88, 90},
        {NoiseStandard::OSHA, 92, 90},   {NoiseStandard::OSHA, 93, 95},   {NoiseStandard::OSHA, 97, 95},
        {NoiseStandard::OSHA, 98, 100},  {NoiseStandard::OSHA, 102, 100}, {NoiseStandard::OSHA, 103, 105},
        {NoiseStandard::OSHA, 107, 105}, {NoiseStandard::OSHA, 108, 110}, {NoiseStandard::OSHA, 112, 110},
        {NoiseStandard::OSHA, 113, 115}, {NoiseStandard::OSHA, 130, 115},
        {NoiseStandard::NIOSH, 0, 80},   {NoiseStandard::NIOSH, 82, 80},  {NoiseStandard::NIOSH, 83, 85},
        {NoiseStandard::NIOSH, 86, 85},  {NoiseStandard::NIOSH, 87, 88},  {NoiseStandard::NIOSH, 89, 88},
        {NoiseStandard::NIOSH, 90, 91},  {NoiseStandard::NIOSH, 92, 91},  {NoiseStandard::NIOSH, 93, 94},
        {NoiseStandard::NIOSH, 95, 94},  {NoiseStandard::NIOSH, 96, 97},  {NoiseStandard::NIOSH, 98, 97},
        {NoiseStandard::NIOSH, 99, 100}, {NoiseStandard::NIOSH, 130, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RootDecibelService::bandKey(c.standard, c.level), c.key) << "level " << c.level;
}

TEST_F(DoseStore, SamplesFillTheirRowsAndMoveTheActiveMarkerOnWholeSeconds)
{
    // First sample of the day: both normal rows get half a second, which rounds to one.
    ASSERT_TRUE(file(60));
    // delegate.calls holds one entry per filed sample; an empty optional means that standard's
    // marker did not move.
    ASSERT_TRUE(delegate.calls[0].osha.has_value());
    // An old key of 0 means no row of that standard held the marker yet.
    EXPECT_EQ(*delegate.calls[0].osha, (UpdateInfo{0, 85}));
    EXPECT_FALSE(delegate.calls[0].niosh.has_value()) << "no NIOSH row was active before";
    EXPECT_TRUE(osha(85).active);
    EXPECT_TRUE(niosh(80).active);

    // 1.0 s still rounds to 1: nothing moves, but the screens are still told.
    ASSERT_TRUE(file(60));
    EXPECT_FALSE(delegate.calls[1].osha.has_value());
    EXPECT_FALSE(delegate.calls[1].niosh.has_value());

    // 95 dB: the OSHA row 95 and the NIOSH row 94 take over.
    ASSERT_TRUE(file(95));
    ASSERT_TRUE(delegate.calls[2].osha.has_value());
    EXPECT_EQ(*delegate.calls[2].osha, (UpdateInfo{85, 95}));
    ASSERT_TRUE(delegate.calls[2].niosh.has_value());
    EXPECT_EQ(*delegate.calls[2].niosh, (UpdateInfo{80, 94}));
    EXPECT_FALSE(osha(85).active);
    EXPECT_TRUE(osha(95).active);

    // The rows keep the fractional seconds as filed (two half seconds make 1.0, one makes 0.5);
    // the whole-second rounding only decides when markers move.
    EXPECT_FLOAT_EQ(osha(85).spendTimeValue, 1.0f);
    EXPECT_FLOAT_EQ(osha(95).spendTimeValue, 0.5f);
    EXPECT_FLOAT_EQ(niosh(94).spendTimeValue, 0.5f);
    // The current level is the last filed sample and the day's maximum the highest one.
    EXPECT_EQ(store().currentDBValue(), 95);
    EXPECT_EQ(store().maxDBDayValue(), 95);
}

TEST_F(DoseStore, LevelsOutsideZeroTo130AreDroppedWithoutATrace)
{
    // Neither call reaches the delegate: the single call checked below belongs to the 130 dB
    // sample, which lands in both top rows.
    store().noiseValueWasUpdated(131, 0.5f);
    store().noiseValueWasUpdated(-1, 0.5f);
    ASSERT_TRUE(file(130));
    ASSERT_EQ(delegate.calls.size(), 1);
    EXPECT_EQ(store().maxDBDayValue(), 130);
    EXPECT_FLOAT_EQ(osha(115).spendTimeValue, 0.5f);
    EXPECT_FLOAT_EQ(niosh(100).spendTimeValue, 0.5f);
}

namespace {

// The name becomes the gtest parameter name, so it has to be a unique identifier of letters,
// digits and underscores.
struct DayAverageCase {
    const char* name;
    std::vector<std::pair<int, float>> samples;  // level, seconds
    qint64 expected;
};

// Reuses the DoseStore fixture, so each parameter runs on a fresh day with the recording delegate
// attached.
class DoseStoreDayAverage : public DoseStore, public testing::WithParamInterface<DayAverageCase> {};

}  // namespace

TEST_P(DoseStoreDayAverage, IsTheEnergyAverageOfTheDaysLevelsOverTheirTime)
{
    EXPECT_EQ(store().avgDBDayValue(), 0) << "a day without samples";
    for (const auto& [level, seconds] : GetParam().samples)
        ASSERT_TRUE(file(level, seconds));
    // TwoLevels traced: (10^7 × 0.5 + 10^9.1 × 0.5) / 1 s = 6.34 × 10^8, and 10 × log10 of it is
    // 88.02, rounded 88; ALevelWeighsByItsTime gives (1.5 × 10^6 + 0.5 × 10^9) / 2 = 2.51 × 10^8,
    // hence 84.
    EXPECT_EQ(store().avgDBDayValue(), GetParam().expected);
}

// 10 × log10(Σ 10^(L/10)·t / Σ t), rounded; the midpoints of maximum and minimum would be 58, 80
// and 75, the average of the levels ignoring their time 87.
INSTANTIATE_TEST_SUITE_P(
    Days, DoseStoreDayAverage,
    testing::Values(DayAverageCase{"OneQuietMomentBesideALoudDay", {{9, 0.5f}, {98, 0.5f}, {107, 0.5f}}, 103},
                    DayAverageCase{"TwoLevels", {{70, 0.5f}, {91, 0.5f}}, 88},
                    DayAverageCase{"ALevelWeighsByItsTime", {{60, 1.5f}, {90, 0.5f}}, 84}),
    [](const testing::TestParamInfo<DayAverageCase>& info) { return std::string(info.param.name); });

// Removing the two energy keys leaves a store as it was before the day's energy was kept; its
// tables and maximum still load.
TEST_F(DoseStore, AStoreWrittenBeforeTheDaysEnergyWasKeptOpensAndAveragesFromThenOn)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(file(96));
    for (const char* key : {"DayEnergySumDefaults", "DayEnergySecondsDefaults"})
        UserDefaults::standard().removeObject(QString::fromLatin1(key));
    ASSERT_TRUE(UserDefaults::standard().synchronize());
    relaunch();
    // Three half seconds are 1.5 s, stored as 1 whole second.
    EXPECT_FLOAT_EQ(osha(95).spendTimeValue, 1.0f) << "the day's tables are kept";
    EXPECT_EQ(store().maxDBDayValue(), 96);
    EXPECT_EQ(store().avgDBDayValue(), 0) << "no energy stored yet";
    ASSERT_TRUE(file(80));
    // The energy sum starts with the first sample after the relaunch, so the three 96 dB samples
    // no longer count and a single 80 dB sample gives 80.
    EXPECT_EQ(store().avgDBDayValue(), 80);
}

TEST_F(DoseStore, ARelaunchTheSameDayKeepsTheDayInWholeSeconds)
{
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(file(96));  // 2.5 s in OSHA 95 / NIOSH 97
    ASSERT_TRUE(file(70));
    // One hour later on the same day, so the relaunch keeps the day instead of starting a fresh
    // one.
    clock.now = clock.now.addSecs(3600);
    relaunch();
    // Stored seconds are truncated, not rounded: 2.5 s comes back as 2.
    EXPECT_FLOAT_EQ(osha(95).spendTimeValue, 2.0f) << "the fraction is not kept";
    EXPECT_FLOAT_EQ(niosh(97).spendTimeValue, 2.0f);
    EXPECT_EQ(store().maxDBDayValue(), 96);
    EXPECT_EQ(store().currentDBValue(), 70);
    EXPECT_EQ(store().avgDBDayValue(), 95) << "the day's energy is kept: 10 × log10((5 × 10^9.6 + 10^7) / 6)";
}

TEST_F(DoseStore, ARelaunchOnALaterDayStartsAFreshDay)
{
    ASSERT_TRUE(file(100));
    clock.now = clock.now.addDays(1);
    relaunch();
    // The day check of the store's creation runs on its queue; a sample after it sees its result.
    ASSERT_TRUE(file(60));
    // The 100 dB half second of the day before is gone, and the maximum is the new sample alone.
    EXPECT_FLOAT_EQ(osha(100).spendTimeValue, 0.0f);
    EXPECT_EQ(store().maxDBDayValue(), 60);
    EXPECT_EQ(store().lastUpdateDate().date(), clock.now.date());
}

TEST_F(DoseStore, LevelsMeasuredAfterMidnightStartTheNewDayAndAreKept)
{
    clock.now = QDateTime(QDate(2026, 3, 10), QTime(23, 59, 59));
    ASSERT_TRUE(file(100));
    // Two seconds later but on the next date: this sample's own day check starts the new day
    // before filing it.
    clock.now = QDateTime(QDate(2026, 3, 11), QTime(0, 0, 1));
    ASSERT_TRUE(file(95));
    EXPECT_FLOAT_EQ(osha(100).spendTimeValue, 0.0f) << "yesterday's dose is not today's";
    EXPECT_FLOAT_EQ(osha(95).spendTimeValue, 0.5f);
    EXPECT_EQ(store().maxDBDayValue(), 95);

    // The activation's day check must not throw away what was measured after midnight.
    NotificationCenter::defaultCenter().post(QStringLiteral("StoredDataUpdateNotification"));
    // Had the notification's day check cleared the tables, the row would read 0.5 s instead of
    // 1.0.
    ASSERT_TRUE(file(95));
    EXPECT_FLOAT_EQ(osha(95).spendTimeValue, 1.0f);
}

TEST_F(DoseStore, AForcedResetEmptiesTheDayAndTellsTheScreensWithNoUpdates)
{
    ASSERT_TRUE(file(100));
    ASSERT_TRUE(file(70));
    NotificationCenter::defaultCenter().post(QStringLiteral("forceUpdateStoredDataNotificationName"));
    // The reset reaches the delegate as a third call, made after the two samples, and the wait
    // covers its asynchronous arrival.
    ASSERT_TRUE(delegate.waitForCalls(3));
    EXPECT_FALSE(delegate.calls[2].osha.has_value());
    EXPECT_FALSE(delegate.calls[2].niosh.has_value());
    EXPECT_EQ(store().currentDBValue(), 0);
    EXPECT_EQ(store().maxDBDayValue(), 0);
    EXPECT_EQ(store().avgDBDayValue(), 0) << "no minimum any more";
    EXPECT_FLOAT_EQ(osha(100).spendTimeValue, 0.0f);
    // The stored minimum becomes the kNoMinimum sentinel, which is why the average reads 0
    // afterwards.
    EXPECT_EQ(UserDefaults::standard().integerForKey(QStringLiteral("MinDBValueDefaults")), MockDecibelService::kNoMinimum);
    relaunch();
    // The emptied day is also what was written to the settings, so a relaunch does not bring the
    // 100 dB second back.
    EXPECT_FLOAT_EQ(osha(100).spendTimeValue, 0.0f);
}

TEST_F(DoseStore, UnreadableStoredTablesAreKeptAsideBeforeAFreshDayIsWritten)
{
    const QByteArray unreadable("not an archive");
    // The readable-looking max of 99 stored beside the unreadable table is discarded with it: the
    // store starts a fresh day at maximum 0.
    UserDefaults::standard().setObject(unreadable, QStringLiteral("OSHAInfoDefaultsNew"));
    UserDefaults::standard().setInteger(99, QStringLiteral("MaxDBValueDefaults"));
    UserDefaults::standard().synchronize();
    EXPECT_EQ(store().OSHATypeInfo().size(), 7u);
    EXPECT_EQ(store().maxDBDayValue(), 0);
    ASSERT_TRUE(file(90));

    // The unreadable bytes lie beside the settings file, whatever the store has written since.
    const QDir folder = QFileInfo(UserDefaults::standard().filePath()).absoluteDir();
    // Kept-aside copies are named after their settings key with an .unreadable- suffix; exactly
    // one must exist for the OSHA key.
    const QStringList kept = folder.entryList({QStringLiteral("OSHAInfoDefaultsNew.unreadable-*")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1) << folder.entryList().join(QLatin1Char(' ')).toStdString();
    QFile keptFile(folder.filePath(kept.first()));
    ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(keptFile.readAll(), unreadable);
    EXPECT_TRUE(folder.entryList({QStringLiteral("NIOSHInfoDefaultsNew.unreadable-*")}, QDir::Files).isEmpty())
        << "nothing was stored under the readable key";

    // The user is told once.
    EXPECT_FALSE(store().takeDayRestartNotice().isEmpty());
    EXPECT_TRUE(store().takeDayRestartNotice().isEmpty());

    relaunch();
    EXPECT_FLOAT_EQ(osha(90).spendTimeValue, 0.0f);  // 0.5 s is stored as 0 whole seconds
    EXPECT_EQ(store().maxDBDayValue(), 90);
    // The fresh day written after the fallback reads back cleanly, so this launch has nothing to
    // report.
    EXPECT_TRUE(store().takeDayRestartNotice().isEmpty()) << "the fresh day reads back";
}

TEST_F(DoseStore, AFreshStartWithNothingStoredKeepsNothingAsideAndTellsNothing)
{
    EXPECT_EQ(store().OSHATypeInfo().size(), 7u);
    EXPECT_TRUE(store().takeDayRestartNotice().isEmpty());
    const QDir folder = QFileInfo(UserDefaults::standard().filePath()).absoluteDir();
    // With no stored tables there is nothing unreadable, so no file is set aside under any key.
    EXPECT_TRUE(folder.entryList({QStringLiteral("*.unreadable-*")}, QDir::Files).isEmpty());
}

TEST_F(DoseStore, LevelsAboveTheTopRowCountByTheExchangeRateFormula)
{
    // 110 dB: NIOSH allows 480 / 2^((110 - 85) / 3) = 1.51 min, 2^(10 / 3) = 10.08 times less
    // than its top row's 15 min; OSHA's 110 row allows 30 min as its table says.
    for (int i = 0; i < 120; ++i)
        ASSERT_TRUE(file(110));  // one minute
    // 120 half seconds make 60 s at 110 dB, filed in NIOSH's top row 100 and OSHA's row 110.
    EXPECT_FLOAT_EQ(niosh(100).spendTimeValue, 60.0f) << "the row shows the time itself";
    // The extra weight is held in excessDoseTimeValue: 60 × 2^(10/3) = 604.8 dose seconds, of
    // which 544.8 are excess.
    EXPECT_NEAR(niosh(100).doseSeconds(), 60.0 * std::exp2(10.0 / 3.0), 0.01);
    EXPECT_FLOAT_EQ(osha(110).excessDoseTimeValue, 0.0f) << "within the table: a second is a second";
    EXPECT_FLOAT_EQ(niosh(97).excessDoseTimeValue, 0.0f);

    // Relaunched, the weighted time is kept in whole seconds.
    relaunch();
    // The excess is stored truncated: trunc(604.8 − 60) = 544, plus the 60 spent seconds, gives
    // 604.
    EXPECT_NEAR(niosh(100).doseSeconds(), std::trunc(60.0 * std::exp2(10.0 / 3.0) - 60.0) + 60.0, 0.01);
}

TEST(DoseBands, DoseSecondsWeighOnlyLevelsAboveTheTopRow)
{
    struct Case {
        NoiseStandard standard;
        qint64 rowKey, level;
        double doseSeconds;
    };
    const Case cases[] = {
        {NoiseStandard::NIOSH, 100, 99, 1.0},  {NoiseStandard::NIOSH, 100, 100, 1.0}, {NoiseStandard::NIOSH, 100, 103, 2.0},
        {NoiseStandard::NIOSH, 100, 106, 4.0}, {NoiseStandard::NIOSH, 97, 98, 1.0},   {NoiseStandard::OSHA, 115, 115, 1.0},
        {NoiseStandard::OSHA, 115, 120, 2.0},  {NoiseStandard::OSHA, 115, 130, 8.0},  {NoiseStandard::OSHA, 110, 112, 1.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RootDecibelService::doseSeconds(c.standard, c.rowKey, c.level, 1.0), c.doseSeconds)
            << "row " << c.rowKey << " level " << c.level;
    // The ceiling is strictly above 115 dB: 115 itself is not above it.
    EXPECT_FALSE(RootDecibelService::isAboveOshaCeiling(115));
    EXPECT_TRUE(RootDecibelService::isAboveOshaCeiling(116));
}

TEST_F(DoseStore, EveryDosimeterScreenListensToTheOneStore)
{
    RecordingStoreDelegate second;
    store().addDelegate(&second);
    ASSERT_TRUE(file(100));
    ASSERT_TRUE(second.waitForCalls(1));
    // The fixture's delegate, added again by every store() call, still gets one call for one
    // sample.
    EXPECT_EQ(delegate.calls.size(), 1);
    store().removeDelegate(&second);
    ASSERT_TRUE(file(100));
    // After removal the second delegate keeps its single earlier call.
    EXPECT_EQ(second.calls.size(), 1);
}
