// Sound-exposure batching and the audiogram export into the SQLite health store.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "FakeHearingClock.h"
#include "HearingTestSupport.h"
#include "support/TestSupport.h"
#include "hearing/HearingTestsDataManager.h"
#include "hearing/snmHealthKitExporter.h"
#include "hearing/snmHealthKitPermissionService.h"
#include "platform/cloud/CloudDocumentStore.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/health/HealthStore.h"

using HearingTestSupport::NoUploads;

namespace {

const QDateTime kStart(QDate(2026, 5, 4), QTime(12, 0));

bool authorize(HealthSampleType type)
{
    // Stays empty if no answer comes before waitUntil gives up; authorize then returns false.
    std::optional<bool> granted;
    snmHealthKitPermissionService::sharedService().requestHealthKitPermissionsForTypes(type, [&](bool answer) { granted = answer; });
    TestSupport::waitUntil([&] { return granted.has_value(); });
    return granted.value_or(false);
}

std::vector<HealthSample> storedSamples(HealthSampleType type, size_t atLeast)
{
    std::vector<HealthSample> samples;
    TestSupport::waitUntil([&] {
        // A failed read counts as no samples. After a timeout, whatever was last read is returned,
        // even if it holds fewer than atLeast.
        samples = HealthStore::shared().samples(type).value_or(std::vector<HealthSample>());
        return samples.size() >= atLeast;
    });
    return samples;
}

void breakHealthStoreFile()
{
    QFile file(HealthStore::shared().path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // 4096 bytes of 'x' replace the store's contents, so the file no longer opens as a store.
    file.write(QByteArray(4096, 'x'));
}

}  // namespace

TEST(SoundExposureExport, ReadingsWithinHalfASecondBecomeOneSampleOfTheirTruncatedMean)
{
    ASSERT_TRUE(authorize(HealthSampleType::EnvironmentalAudioExposure));
    snmHealthKitExporter& exporter = snmHealthKitExporter::sharedInstance();
    exporter.exportdBAValue(60, kStart);
    // 300 ms after the first reading, the batch stays open, with a truncated mean of 121 / 2 = 60.
    exporter.exportdBAValue(61, kStart.addMSecs(300));
    EXPECT_EQ(exporter.averageDba(), 60);  // 121 / 2
    // At 600 ms the batch is written with this reading included: 182 / 3 truncates to 60, and the
    // count returns to 0.
    exporter.exportdBAValue(62, kStart.addMSecs(600));
    EXPECT_EQ(exporter.samplesCount(), 0);
    const auto samples = storedSamples(HealthSampleType::EnvironmentalAudioExposure, 1);
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples[0].valueDbA, 60.0);  // 182 / 3
    EXPECT_EQ(samples[0].start, kStart);
    EXPECT_EQ(samples[0].end, kStart.addMSecs(600));
    HearingTestSupport::finishBackgroundWork();
}

TEST(SoundExposureExport, ReadingAfterAPauseStartsAFreshBatchWithoutTheOldReadings)
{
    ASSERT_TRUE(authorize(HealthSampleType::EnvironmentalAudioExposure));
    snmHealthKitExporter& exporter = snmHealthKitExporter::sharedInstance();
    exporter.exportdBAValue(100, kStart);
    const QDateTime later = kStart.addSecs(7);
    // After a 7 s gap, the 100 reading is dropped and a new batch starts with 40 alone.
    exporter.exportdBAValue(40, later);
    EXPECT_EQ(exporter.lastKnownExportDate(), later);
    EXPECT_EQ(exporter.samplesCount(), 1);
    EXPECT_EQ(exporter.averageDba(), 40);
    // Exactly 500 ms after the batch start is enough to write it: (40 + 42) / 2 = 41.
    exporter.exportdBAValue(42, later.addMSecs(500));
    const auto samples = storedSamples(HealthSampleType::EnvironmentalAudioExposure, 1);
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples[0].valueDbA, 41.0);
    EXPECT_EQ(samples[0].start, later);
    HearingTestSupport::finishBackgroundWork();
}

TEST(SoundExposureExport, FailedSaveSwitchesTheExportOff)
{
    // The key starts at YES so the test can see the failed save switch it to NO.
    UserDefaults::standard().setString(QStringLiteral("YES"), QStringLiteral("SAVE_TO_HEALTH_APP_KEY"));
    ASSERT_TRUE(authorize(HealthSampleType::EnvironmentalAudioExposure));
    breakHealthStoreFile();
    snmHealthKitExporter& exporter = snmHealthKitExporter::sharedInstance();
    exporter.exportdBAValue(60, kStart);
    // The save fails in the background, so the key is polled instead of checked at once.
    exporter.exportdBAValue(60, kStart.addSecs(1));
    EXPECT_TRUE(TestSupport::waitUntil(
        [] { return UserDefaults::standard().stringForKey(QStringLiteral("SAVE_TO_HEALTH_APP_KEY")) == QStringLiteral("NO"); }));
    HearingTestSupport::finishBackgroundWork();
}

TEST(AudiogramExport, SavedAudiogramHoldsTheSixLevelsAndMarksTheResultExported)
{
    auto clock = FakeHearingClock::install(kStart);
    // Uploads go nowhere, so adding the result does not depend on a cloud store.
    CloudDocumentStore::setSharedForTesting(std::make_shared<NoUploads>());
    auto result = HearingTestSupport::resultWithGains(-40, -50);
    HearingTestsDataManager& manager = HearingTestsDataManager::sharedInstance();
    manager.addItem(result);
    ASSERT_TRUE(authorize(HealthSampleType::Audiogram));
    EXPECT_TRUE(snmHealthKitPermissionService::sharedService().audiogramPermissionGranted());
    // The clock moves one day so the sample's date can be told apart from the test's.
    clock->advance(86'400'000);

    std::optional<bool> outcome;
    // True means the export was started. The outcome comes later through the callback.
    ASSERT_TRUE(manager.prepareAndSendAudiogramToHealthKit(result, [&](bool saved) { outcome = saved; }));
    EXPECT_FALSE(result->isExported());  // not before the save completed
    ASSERT_TRUE(TestSupport::waitUntil([&] { return outcome.has_value(); }));
    EXPECT_TRUE(*outcome);
    EXPECT_TRUE(result->isExported());

    const auto samples = storedSamples(HealthSampleType::Audiogram, 1);
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples[0].start, kStart.addDays(1));  // dated at the export, not the test
    ASSERT_EQ(samples[0].points.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        const int frequency = HearingTestResultsModel::kAudiogramFrequencies[i];
        // Each point pairs a frequency, in kAudiogramFrequencies order, with that frequency's left
        // and right levels.
        EXPECT_EQ(samples[0].points[i], (AudiogramSensitivityPoint{double(frequency),
                                                                    double(result->testResultsAtRange(frequency, TestEar::Left)),
                                                                    double(result->testResultsAtRange(frequency, TestEar::Right))}));
    }
    // The flag was stored with the list.
    manager.loadRecords();
    EXPECT_TRUE(manager.itemAtIndex(0)->isExported());
    HearingTestSupport::finishBackgroundWork();
}

struct FailedAudiogramCase {
    const char* name;
    bool deny;  // otherwise the store's file is broken
};

class AudiogramExportFailure : public testing::TestWithParam<FailedAudiogramCase> {};

TEST_P(AudiogramExportFailure, LeavesTheResultNotExported)
{
    CloudDocumentStore::setSharedForTesting(std::make_shared<NoUploads>());
    auto result = HearingTestSupport::resultWithGains(-40, -50);
    HearingTestsDataManager::sharedInstance().addItem(result);
    // Both causes make the save fail: a denied status before any request, or a broken file after
    // permission is granted.
    if (GetParam().deny)
        ASSERT_TRUE(HealthStore::shared().setAuthorizationStatus(HealthSampleType::Audiogram, HealthAuthorizationStatus::SharingDenied));
    else {
        ASSERT_TRUE(authorize(HealthSampleType::Audiogram));
        breakHealthStoreFile();
    }
    std::optional<bool> outcome;
    HearingTestsDataManager::sharedInstance().prepareAndSendAudiogramToHealthKit(result, [&](bool saved) { outcome = saved; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return outcome.has_value(); }));
    EXPECT_FALSE(*outcome);
    EXPECT_FALSE(result->isExported());
    HearingTestSupport::finishBackgroundWork();
}

INSTANTIATE_TEST_SUITE_P(Causes, AudiogramExportFailure,
                         testing::Values(FailedAudiogramCase{"denied", true}, FailedAudiogramCase{"brokenFile", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HealthPermission, RequestGrantsOnceAndADenialStays)
{
    snmHealthKitPermissionService& permissions = snmHealthKitPermissionService::sharedService();
    // Before any request the code is 0; a grant makes it 2.
    EXPECT_EQ(permissions.audiogramPermission(), 0);
    EXPECT_TRUE(authorize(HealthSampleType::Audiogram));
    EXPECT_EQ(permissions.audiogramPermission(), 2);
    ASSERT_TRUE(HealthStore::shared().setAuthorizationStatus(HealthSampleType::EnvironmentalAudioExposure,
                                                             HealthAuthorizationStatus::SharingDenied));
    bool answered = false;
    bool granted = true;
    // The status was set to denied beforehand, so the callback runs synchronously and reports
    // false.
    permissions.requestdbaValuePermissions([&](bool answer) {
        answered = true;
        granted = answer;
    });
    EXPECT_TRUE(answered);  // a decided status answers at once
    EXPECT_FALSE(granted);
    EXPECT_FALSE(permissions.dbaValuePermissionGranted());
}

TEST(HealthPermission, DamagedStoreIsMovedAsideAndANewOneGrants)
{
    const QFileInfo store(HealthStore::shared().path());
    // The directory is created first, because breakHealthStoreFile writes the file in place.
    ASSERT_TRUE(QDir().mkpath(store.path()));
    breakHealthStoreFile();
    EXPECT_TRUE(authorize(HealthSampleType::EnvironmentalAudioExposure));
    EXPECT_TRUE(snmHealthKitPermissionService::sharedService().dbaValuePermissionGranted());
    // The damaged file is kept beside the new store, as it was.
    const QStringList aside = QDir(store.path()).entryList({store.fileName() + QStringLiteral(".corrupt-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(store.path() + QLatin1Char('/') + aside.first());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray(4096, 'x'));
}
