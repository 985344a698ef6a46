// The dosimeter presenter: the daily dose, the header and row models, which rows it reloads,
// and the alert editor's settings, checks and clamps.
#include <gtest/gtest.h>

#include "DosimeterTestSupport.h"
#include "services/UserDefaultStored.h"
#include "dosimeter/DecibelmetrPresenter.h"
#include "dosimeter/NotificationService.h"
#include "platform/foundation/UserDefaults.h"
#include "ui/ColorPalette.h"

using namespace DosimeterTest;

namespace {

/// A store whose tables the test writes directly.
class TableStore : public BaseDecibelService {
public:
    // Builds both tables from the same arrays as the real fresh day, except that every row's
    // dbValue equals its key, the normal row included; the spent times start at the default and
    // tests set them directly.
    TableStore()
    {
        for (NoiseStandard standard : {NoiseStandard::OSHA, NoiseStandard::NIOSH}) {
            NoiseTable& table = standard == NoiseStandard::OSHA ? osha : niosh;
            for (int i = 0; i < RootDecibelService::kRowCount; ++i) {
                NoiseInfo row;
                row.dbValue = RootDecibelService::typesOf(standard)[size_t(i)];
                row.maxTimeValue = RootDecibelService::timeIntervals[size_t(i)];
                row.normalNoise = row.maxTimeValue == 0;
                row.rightSpacing = RootDecibelService::blackProgressIntervals[size_t(i)];
                table[row.dbValue] = row;
            }
        }
    }
    // Fixed header values (72, 91, 80) let the header tests compare exact numbers; maxValue stays
    // writable for the ceiling case.
    qint64 currentDBValue() const override { return 72; }
    qint64 maxDBDayValue() const override { return maxValue; }
    qint64 avgDBDayValue() const override { return 80; }
    const NoiseTable& OSHATypeInfo() const override { return osha; }
    const NoiseTable& NIOSHTypeInfo() const override { return niosh; }
    // Delegates are ignored: the presenter only sees updates that a test passes to
    // valuesWereUpdatedWith itself.
    void addDelegate(DecibelServiceDelegate*) override {}
    void removeDelegate(DecibelServiceDelegate*) override {}
    NoiseTable osha;
    NoiseTable niosh;
    qint64 maxValue = 91;
};

/// Records what the presenter shows.
class RecordingView : public DecibelView {
public:
    // The header's upper bar takes its spacing colour from this background, which is why the
    // header test expects dark gray.
    PaletteColor viewBackColor() const override { return QColor(Qt::darkGray); }
    PaletteColor viewBackColor_Workaround() const override { return ColorPalette::defaultBackground(); }
    void updateMainViewWithViewModel(const MainNoiseInfoViewModel& model) override
    {
        header = model;
        ++headerUpdates;
    }
    // The full-reload overload counts reloads while the partial one only records the changed row
    // indexes, so a test can tell the two kinds of reload apart.
    void updateTableData(const QList<NoiseInfoCellViewModel>& shown, qint64 standard) override
    {
        rows = shown;
        shownStandard = standard;
        ++fullReloads;
    }
    void updateTableData(const QList<NoiseInfoCellViewModel>& shown, qint64 standard, const QList<int>& changed) override
    {
        rows = shown;
        shownStandard = standard;
        changedRows.append(changed);
    }
    void updateNotificationInfoViewWithViewModel(const NotificationViewModel& model) override { editor = model; }
    void updateNotificationButton(bool on) override { alarmOn = on; }
    void hideNotificationView() override { ++hides; }
    void showAlertWithError(const QString& message) override { errors.append(message); }
    void showClampedFieldValue(int field, qint64 value, const QString& message) override
    {
        clamped.append({field, value});
        clampMessages.append(message);
    }

    MainNoiseInfoViewModel header;
    int headerUpdates = 0;
    QList<NoiseInfoCellViewModel> rows;
    // −1 until the first reload; afterwards 0 for OSHA and 1 for NIOSH.
    qint64 shownStandard = -1;
    int fullReloads = 0;
    QList<QList<int>> changedRows;
    NotificationViewModel editor;
    bool alarmOn = false;
    int hides = 0;
    QStringList errors;
    QList<QPair<int, qint64>> clamped;
    QStringList clampMessages;
};

class DosimeterPresenter : public testing::Test {
protected:
    // Registers the recording delivery before any presenter exists, so permission checks during a
    // save read its authorized flag, which tests switch.
    DosimeterPresenter() { NoiseAlertDelivery::setRegistered(delivery); }

    std::unique_ptr<DecibelmetrPresenter> makePresenter()
    {
        // Each presenter pushes the header, the rows and the editor to the view while it is built,
        // so tests read the view right after this call.
        return std::make_unique<DecibelmetrPresenter>(&view, store, alertSettings);
    }
    /// Runs a save and waits for the queued answer of the settings check.
    void save(DecibelmetrPresenter& presenter)
    {
        // Counts are taken before the action so an error or hide left over from an earlier save
        // cannot end the wait.
        const int errorsBefore = int(view.errors.size());
        const int hidesBefore = view.hides;
        presenter.notificationViewActionWithType(DecibelmetrPresenter::Save);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return view.errors.size() > errorsBefore || view.hides > hidesBefore; }));
    }

    TableStore store;
    RecordingView view;
    RecordingMeasuring measuring;
    // Must stay declared after measuring: members are built in declaration order and this one
    // takes measuring's address.
    NotificationService alertSettings{&measuring};
    std::shared_ptr<RecordingDelivery> delivery = std::make_shared<RecordingDelivery>();
};

}  // namespace

TEST_F(DosimeterPresenter, TheDoseAddsEachRowsTruncatedShareOfItsAllowance)
{
    struct Case {
        float minutesIn90, minutesIn100;
        qint64 percent;
    };
    // Each row's share is truncated on its own: 240 of 480 min is 50 and 20 of 120 min is 16.67,
    // giving 50 + 16 = 66; 239.9 min gives 49.98, hence 65; 1 min of 120 adds trunc(0.83) = 0;
    // shares are not capped, so 960 min gives 200.
    const Case cases[] = {{240, 20, 66}, {239.9f, 20, 65}, {480, 0, 100}, {480, 1, 100}, {0, 120, 100}, {0, 0, 0}, {960, 0, 200}};
    for (const Case& c : cases) {
        store.osha[90].spendTimeValue = c.minutesIn90 * 60;
        store.osha[100].spendTimeValue = c.minutesIn100 * 60;
        store.osha[85].spendTimeValue = 100000;  // the normal row never counts
        EXPECT_EQ(makePresenter()->calculatePercent(), c.percent) << c.minutesIn90 << " + " << c.minutesIn100;
    }
}

TEST_F(DosimeterPresenter, TheTopRowCountsItsDoseSecondsAndOshaMarksItsCeiling)
{
    // One minute at 110 dB in NIOSH's top row: 60 s spent, 605 s of dose at the row's 100 dB.
    store.niosh[100].spendTimeValue = 60;
    store.niosh[100].excessDoseTimeValue = 545;
    auto presenter = makePresenter();
    EXPECT_FALSE(view.header.aboveOshaCeiling) << "the day's maximum is 91 dB";
    presenter->changeNoiseMode();
    // Top row dose is spent plus excess: (60 + 545) / 60 / 15 min × 100 = 67.2, truncated to 67.
    EXPECT_EQ(presenter->calculatePercent(), 67);  // trunc(605 / 60 / 15 × 100)
    EXPECT_FALSE(view.header.aboveOshaCeiling) << "NIOSH has no ceiling";
    const NoiseInfoCellViewModel topRow = presenter->viewModelFromInfo(store.niosh[100]);
    EXPECT_EQ(topRow.currentSecondsValue, 60) << "the row shows the time itself";
    EXPECT_EQ(topRow.doseSecondsValue, 605) << "its bars follow the dose, as the header does";

    // OSHA's top row just within its 15 min; 20 s of it at 130 dB (8 × 20 s of dose) pass it.
    store.osha[115].spendTimeValue = 901;
    store.osha[115].excessDoseTimeValue = 0;
    // 901 s of dose is 15 whole minutes, not past the 15-minute allowance; adding 140 excess makes
    // 1041 s, 17 minutes, which passes it.
    EXPECT_EQ(presenter->viewModelFromInfo(store.osha[115]).allowedProgressModel.type, ProgressViewModel::CircleMarker);
    store.osha[115].excessDoseTimeValue = 140;
    EXPECT_EQ(presenter->viewModelFromInfo(store.osha[115]).allowedProgressModel.type, ProgressViewModel::LineMarker)
        << "its dose passed the allowance";

    store.maxValue = 116;
    // Switching back to OSHA rebuilds the header, which then reads the new maximum of 116, above
    // the 115 ceiling.
    presenter->changeNoiseMode();
    EXPECT_TRUE(view.header.aboveOshaCeiling);
}

TEST_F(DosimeterPresenter, TheHeaderShowsTheDayAndEndsItsAllowedBarByTheDose)
{
    store.osha[90].spendTimeValue = 480 * 60;  // 100 %
    auto presenter = makePresenter();
    EXPECT_EQ(view.header.currentDBValue, 72);
    EXPECT_EQ(view.header.maxDBValue, 91);
    EXPECT_EQ(view.header.avgDBValue, 80);
    EXPECT_EQ(view.header.percentage, 100);
    EXPECT_EQ(view.header.lowerProgressModel.type, ProgressViewModel::Plain);
    EXPECT_EQ(view.header.exceededProgressModel.type, ProgressViewModel::CircleMarker);
    EXPECT_EQ(view.header.upperProgressModel.type, ProgressViewModel::CircleMarker);
    // At exactly 100 % the upper bar still ends in a circle; only a dose above the allowance turns
    // it into a line.
    EXPECT_EQ(view.header.upperProgressModel.progressColor.resolved(), QColor(0xE1, 0x3D, 0x4B));
    EXPECT_EQ(view.header.upperProgressModel.spacingColor.resolved(), QColor(Qt::darkGray));

    store.osha[90].spendTimeValue = 480 * 60 + 6 * 60;  // 101 %
    // Two switches go to NIOSH and back, so the header is rebuilt for OSHA with the new time: 486
    // of 480 min is 101.25 %, truncated to 101.
    presenter->changeNoiseMode();
    presenter->changeNoiseMode();
    EXPECT_EQ(view.header.percentage, 101);
    EXPECT_EQ(view.header.upperProgressModel.type, ProgressViewModel::LineMarker);
}

TEST_F(DosimeterPresenter, TheChosenStandardIsKeptForTheNextSession)
{
    EXPECT_EQ(makePresenter()->currentStandartType(), DecibelmetrPresenter::OSHA) << "OSHA until the user chooses";
    makePresenter()->changeNoiseMode();
    // Rereading the settings file shows the choice was written to the file, not only kept in
    // memory.
    UserDefaults::resetStandardForTesting();  // a restart: the settings are read from the file again
    auto reopened = makePresenter();
    EXPECT_EQ(reopened->currentStandartType(), DecibelmetrPresenter::NIOSH);
    EXPECT_EQ(view.shownStandard, DecibelmetrPresenter::NIOSH) << "the rows of the kept standard are shown at once";
    // NIOSH lists its top row, 100, first.
    EXPECT_EQ(view.rows.first().dbValue, 100);
    reopened->changeNoiseMode();
    UserDefaults::resetStandardForTesting();
    EXPECT_EQ(makePresenter()->currentStandartType(), DecibelmetrPresenter::OSHA);

    // A value that names no standard is logged and read as OSHA.
    UserDefaults::standard().setInteger(7, QString::fromLatin1(DecibelmetrPresenter::kStandardKey));
    EXPECT_EQ(makePresenter()->currentStandartType(), DecibelmetrPresenter::OSHA);
}

TEST_F(DosimeterPresenter, RowsListTheShownStandardHighestFirst)
{
    auto presenter = makePresenter();
    QList<qint64> levels;
    for (const NoiseInfoCellViewModel& row : view.rows)
        levels.append(row.dbValue);
    EXPECT_EQ(levels, (QList<qint64>{115, 110, 105, 100, 95, 90, 85}));
    // The normal row sits last, below every limited row.
    EXPECT_EQ(view.rows.last().type, NoiseInfoCellViewModel::Normal);
    EXPECT_EQ(view.shownStandard, 0);
    presenter->changeNoiseMode();
    levels.clear();
    for (const NoiseInfoCellViewModel& row : view.rows)
        levels.append(row.dbValue);
    EXPECT_EQ(levels, (QList<qint64>{100, 97, 94, 91, 88, 85, 80}));
    EXPECT_EQ(view.shownStandard, 1);
}

TEST_F(DosimeterPresenter, ARowIsExceededOnlyOnceItsWholeMinutesPassTheAllowance)
{
    auto presenter = makePresenter();
    NoiseInfo row = store.osha[90];
    // The 90 row allows 480 min, 28 800 s; 28 830 s is 480 whole minutes, so the row is within it,
    // while 28 860 s is 481 and exceeded.
    row.spendTimeValue = 28830;  // 480.5 min
    NoiseInfoCellViewModel within = presenter->viewModelFromInfo(row);
    EXPECT_EQ(within.lowerProgressModel.type, ProgressViewModel::LineMarker);
    EXPECT_EQ(within.allowedProgressModel.type, ProgressViewModel::CircleMarker);
    // Spacing comes from the row's rightSpacing, 35 for the 90 row.
    EXPECT_EQ(within.lowerProgressModel.indicatorRightSpacing, 35);
    EXPECT_EQ(within.currentSecondsValue, 28830);
    row.spendTimeValue = 28860;  // 481 min
    NoiseInfoCellViewModel over = presenter->viewModelFromInfo(row);
    EXPECT_EQ(over.lowerProgressModel.type, ProgressViewModel::Plain);
    EXPECT_EQ(over.allowedProgressModel.type, ProgressViewModel::LineMarker);
}

TEST_F(DosimeterPresenter, StoreUpdatesReloadOnlyTheRowsWhoseMarkerMoved)
{
    auto presenter = makePresenter();
    const int reloadsAtStart = view.fullReloads;
    struct Case {
        std::optional<UpdateInfo> osha;
        std::optional<UpdateInfo> niosh;
        QList<int> changedRows;  // empty: no partial reload
        int fullReloads;         // added
        int headerUpdates;       // added
    };
    // Rows are listed highest first, so OSHA indexes run 115 → 0 down to 85 → 6; the normal row
    // staying marked reloads nothing while the 90 row staying marked reloads its index 5, and an
    // old key of 0 names no row, so only the new one is reloaded.
    const Case cases[] = {
        {UpdateInfo{85, 85}, std::nullopt, {}, 0, 1},         // marker stays on the normal row
        {UpdateInfo{90, 90}, std::nullopt, {5}, 0, 1},        // row of 90 only
        {UpdateInfo{85, 95}, std::nullopt, {4, 6}, 0, 1},     // 95 gains, 85 loses
        {std::nullopt, UpdateInfo{80, 85}, {}, 0, 0},         // only NIOSH moved: OSHA is shown
        {UpdateInfo{0, 85}, std::nullopt, {6}, 0, 1},
    };
    for (const Case& c : cases) {
        view.changedRows.clear();
        const int headersBefore = view.headerUpdates;
        const int reloadsBefore = view.fullReloads;
        presenter->valuesWereUpdatedWith(c.osha, c.niosh);
        EXPECT_EQ(view.headerUpdates - headersBefore, c.headerUpdates);
        EXPECT_EQ(view.fullReloads - reloadsBefore, c.fullReloads);
        EXPECT_EQ(view.changedRows.isEmpty() ? QList<int>{} : view.changedRows.first(), c.changedRows);
    }
    // No update in the list triggers a full reload.
    EXPECT_EQ(view.fullReloads, reloadsAtStart);
}

TEST_F(DosimeterPresenter, EditingTheWaitingTimeKeepsTheOtherPartAndDropsSeconds)
{
    NoiseTimerInfo stored;
    // 2 h 15 min 7 s: the editor shows 2 and 15, and the 7 seconds are lost once the time is
    // edited.
    stored.waitingSeconds = 2 * 3600 + 15 * 60 + 7;
    stored.maxDBValue = 85;
    alertSettings.storeInfo(stored);
    auto presenter = makePresenter();
    EXPECT_EQ(view.editor.hoursValue, 2);
    EXPECT_EQ(view.editor.minutesValue, 15);
    EXPECT_EQ(view.editor.dbValue, 85);

    presenter->notificationViewValueChanged(DecibelmetrPresenter::Hours, QString());
    // An empty hours field reads as 0 and keeps the 15 minutes: 900 s.
    EXPECT_EQ(presenter->localTimerInfo().waitingSeconds, 15 * 60);
    presenter->notificationViewValueChanged(DecibelmetrPresenter::Hours, QStringLiteral("2"));
    presenter->notificationViewValueChanged(DecibelmetrPresenter::Minutes, QStringLiteral("90"));
    // Minutes above 59 are kept as they are rather than carried into hours: 2 × 3600 + 90 × 60 =
    // 12 600 s.
    EXPECT_EQ(presenter->localTimerInfo().waitingSeconds, 12600);
    presenter->notificationViewValueChanged(DecibelmetrPresenter::Level, QStringLiteral("abc"));
    // Non-numeric text reads as 0 without a clamp.
    EXPECT_EQ(presenter->localTimerInfo().maxDBValue, 0);
    EXPECT_TRUE(view.clamped.isEmpty());
    EXPECT_EQ(alertSettings.currentTimerInfo()->waitingSeconds, stored.waitingSeconds) << "nothing is saved while editing";
}

TEST_F(DosimeterPresenter, OutOfRangeEntriesAreClampedAndExplained)
{
    auto presenter = makePresenter();
    struct Case {
        int field;
        QString text;
        qint64 shown;
    };
    // Hours clamp to at most 99, even for a number too long for any integer, the level to 1 to
    // 130, and minutes to at most 5999.
    const Case cases[] = {{DecibelmetrPresenter::Hours, QStringLiteral("150"), 99},
                          {DecibelmetrPresenter::Hours, QStringLiteral("99999999999999999999999"), 99},
                          {DecibelmetrPresenter::Level, QStringLiteral("200"), 130},
                          {DecibelmetrPresenter::Level, QStringLiteral("-5"), 1},
                          {DecibelmetrPresenter::Minutes, QStringLiteral("7000"), 5999}};
    for (const Case& c : cases) {
        view.clamped.clear();
        presenter->notificationViewValueChanged(c.field, c.text);
        ASSERT_EQ(view.clamped.size(), 1) << c.text.toStdString();
        EXPECT_EQ(view.clamped.first(), qMakePair(c.field, c.shown));
        EXPECT_FALSE(view.clampMessages.last().isEmpty());
    }
    EXPECT_EQ(presenter->localTimerInfo().maxDBValue, 1);
    // The last entries stand: a level of 1 from the −5 and 99 h plus 5999 min, 716 340 s.
    EXPECT_EQ(presenter->localTimerInfo().waitingSeconds, 5999 * 60 + 99 * 3600);
}

TEST_F(DosimeterPresenter, SavingChecksPermissionThenTheLevel)
{
    auto presenter = makePresenter();
    // Turns the alert on, so the saved settings below are active.
    presenter->notificationViewActivationsChanged(true);

    delivery->authorized = false;
    presenter->notificationViewValueChanged(DecibelmetrPresenter::Level, QStringLiteral("85"));
    save(*presenter);
    // Permission is checked first: the level 85 was valid, yet the save failed on the denial.
    ASSERT_EQ(view.errors.size(), 1);
    EXPECT_TRUE(view.errors.last().contains(QStringLiteral("denied"))) << view.errors.last().toStdString();

    delivery->authorized = true;
    presenter->notificationViewValueChanged(DecibelmetrPresenter::Level, QString());
    save(*presenter);
    ASSERT_EQ(view.errors.size(), 2);
    EXPECT_EQ(view.errors.last(), QStringLiteral("No DB max value was provided"));
    // After a failed save no settings are stored at all; hours stay at their default of 0, so 10
    // minutes give 600 s below.
    EXPECT_FALSE(alertSettings.currentTimerInfo()) << "invalid settings are not stored";

    presenter->notificationViewValueChanged(DecibelmetrPresenter::Level, QStringLiteral("85"));
    presenter->notificationViewValueChanged(DecibelmetrPresenter::Minutes, QStringLiteral("10"));
    presenter->notificationViewStartOverChanged(true);
    save(*presenter);
    EXPECT_EQ(view.hides, 1);
    EXPECT_TRUE(view.alarmOn);
    const auto stored = alertSettings.currentTimerInfo();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->waitingSeconds, 600);
    EXPECT_EQ(stored->maxDBValue, 85);
    EXPECT_TRUE(stored->active);
    EXPECT_TRUE(stored->startOverActive);
}

TEST_F(DosimeterPresenter, ResetEmptiesTheEditorAndCancelGoesBackToTheStoredSettings)
{
    NoiseTimerInfo stored;
    stored.waitingSeconds = 3600;
    stored.maxDBValue = 90;
    stored.active = true;
    alertSettings.storeInfo(stored);
    auto presenter = makePresenter();
    EXPECT_TRUE(view.alarmOn);
    // Reset clears the editor's local copy only; the stored settings stay until a save.
    presenter->notificationViewActionWithType(DecibelmetrPresenter::Reset);
    EXPECT_EQ(view.editor.hoursValue, 0);
    EXPECT_EQ(view.editor.dbValue, 0);
    EXPECT_FALSE(view.editor.active);
    EXPECT_EQ(alertSettings.currentTimerInfo()->maxDBValue, 90) << "a reset is not saved by itself";
    presenter->notificationViewActionWithType(DecibelmetrPresenter::Cancel);
    // Cancel reloads the editor from the stored settings: 3600 s shows as 1 hour.
    EXPECT_EQ(view.editor.hoursValue, 1);
    EXPECT_EQ(view.editor.dbValue, 90);
    EXPECT_TRUE(view.editor.active);
}
