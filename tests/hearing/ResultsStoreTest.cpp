// The results model's archive and the results store in the user-defaults file.
#include <gtest/gtest.h>

#include "FakeHearingClock.h"
#include "HearingTestSupport.h"
#include "support/TestSupport.h"
#include "services/UserDefaultStored.h"
#include "hearing/HearingTestArchiveClasses.h"
#include "hearing/HearingTestsDataManager.h"
#include "hearing/UserInfoModel.h"
#include "platform/cloud/CloudDocumentStore.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/UserDefaults.h"

using HearingTestSupport::CountingDocumentStore;

namespace {

/// Simulates a relaunch: the store and every shared instance are made again from the file.
void relaunch()
{
    // Writes still waiting are flushed to the file first. Only then are the shared instances and
    // the standard store rebuilt, so every reload reads from the file.
    UserDefaults::standard().synchronize();
    SharedInstances::resetAllForTesting();
    UserDefaults::resetStandardForTesting();
}

}  // namespace

TEST(HearingTestResultsModel, ArchiveKeepsEveryFieldAcrossARelaunch)
{
    // The fixed clock lasts as long as `clock`, so the stored test date is exactly 1 June 2025
    // 10:30:15.
    auto clock = FakeHearingClock::install(QDateTime(QDate(2025, 6, 1), QTime(10, 30, 15)));
    auto result = HearingTestSupport::resultWithGains(-40, -50, HTHeadphonesDescription::Other);
    result->headphonesDescription()->setOtherName(QStringLiteral("Studio cans"));
    result->setIsExported(true);
    auto store = std::make_shared<CountingDocumentStore>();
    CloudDocumentStore::setSharedForTesting(store);
    HearingTestsDataManager::sharedInstance().addItem(result);
    // A write to the document store shows that addItem's background work has run, and this happens
    // before the relaunch.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !store->written.isEmpty(); }));

    relaunch();
    HearingTestsDataManager& reloaded = HearingTestsDataManager::sharedInstance();
    ASSERT_EQ(reloaded.itemsCount(), 1);
    // Every field read back here is compared with the one that was stored: both ears' gains, the
    // headphone type, its custom name, the date and the export flag.
    const HearingTestResult back = reloaded.itemAtIndex(0);
    EXPECT_EQ(back->leftEarResults(), result->leftEarResults());
    EXPECT_EQ(back->rightEarResults(), result->rightEarResults());
    EXPECT_EQ(back->headphonesDescription()->headphoneType(), HTHeadphonesDescription::Other);
    EXPECT_EQ(back->headphonesDescription()->stringDescription(), QStringLiteral("Studio cans"));
    EXPECT_EQ(back->testDate(), QDateTime(QDate(2025, 6, 1), QTime(10, 30, 15)));
    EXPECT_TRUE(back->isExported());
    HearingTestSupport::finishBackgroundWork();
}

TEST(HearingTestResultsModel, ResultStoredWithoutHeadphonesIsTakenWithAirPods)
{
    // Registration lets the unarchiver map the dictionary back to a class. The cast yields null if
    // another type comes out.
    HearingTestArchiveClasses::registerAll();
    auto result = HearingTestSupport::resultWithGains(-40, -40);
    QVariantMap archived = KeyedArchiver::archivedDictionary(*result);
    // With both keys gone, decoding must use defaults: AirPods as the headphones and a date that
    // is not valid.
    archived.remove(QStringLiteral("headphonesDescription"));
    archived.remove(QStringLiteral("testDate"));
    auto decoded = std::dynamic_pointer_cast<HearingTestResultsModel>(KeyedArchiver::unarchiveDictionary(archived));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->headphonesDescription()->headphoneType(), HTHeadphonesDescription::AirPods);
    EXPECT_FALSE(decoded->testDate().isValid());
}

// type goes to the constructor as a number, name is the custom name, and description is the
// expected text.
struct HeadphonesCase {
    int type;
    const char* name;
    const char* description;
};

class HeadphonesDescriptionText : public testing::TestWithParam<HeadphonesCase> {};

TEST_P(HeadphonesDescriptionText, NamesTheHeadphones)
{
    const HTHeadphonesDescription headphones(GetParam().type, QString::fromUtf8(GetParam().name));
    EXPECT_EQ(headphones.stringDescription(), QString::fromUtf8(GetParam().description));
}

// Types 0 and 7 both read "unknown". Only type 1 uses the given name. Type 2 ignores its name "x".
INSTANTIATE_TEST_SUITE_P(Types, HeadphonesDescriptionText,
                         testing::Values(HeadphonesCase{0, "", "unknown"}, HeadphonesCase{1, "Koss", "Koss"},
                                         HeadphonesCase{2, "x", "Apple Earpods"}, HeadphonesCase{3, "", "Apple Airpods"},
                                         HeadphonesCase{4, "", "Apple Airpods Pro"}, HeadphonesCase{5, "", "None"},
                                         HeadphonesCase{7, "", "unknown"}));

TEST(HearingTestsDataManager, AddsOnlyResultsAndUploadsEachOne)
{
    auto store = std::make_shared<CountingDocumentStore>();
    CloudDocumentStore::setSharedForTesting(store);
    HearingTestsDataManager& manager = HearingTestsDataManager::sharedInstance();
    // A UserInfoModel is not a result, so addItem ignores it. It adds no item, causes no store
    // reads and writes no results key, even after 50 ms of spinning.
    manager.addItem(std::make_shared<UserInfoModel>(1, 1980));
    TestSupport::spin(50);
    EXPECT_EQ(manager.itemsCount(), 0);
    EXPECT_EQ(store->reads, 0);
    EXPECT_FALSE(UserDefaults::standard().hasStoredValue(QString::fromLatin1(HearingTestsDataManager::kResultsKey)));

    manager.addItem(HearingTestSupport::resultWithGains(-40, -40));
    manager.addItem(HearingTestSupport::resultWithGains(-50, -50));
    EXPECT_EQ(manager.itemsCount(), 2);
    EXPECT_TRUE(HearingTestsDataManager::hasData());
    // Each of the two results is uploaded once.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return store->written.size() == 2; }));
    HearingTestSupport::finishBackgroundWork();
}

TEST(HearingTestsDataManager, IndexesOutOfRangeAnswerNothingAndChangeNothing)
{
    CloudDocumentStore::setSharedForTesting(std::make_shared<CountingDocumentStore>());
    HearingTestsDataManager& manager = HearingTestsDataManager::sharedInstance();
    manager.addItem(HearingTestSupport::resultWithGains(-40, -40));
    manager.addItem(HearingTestSupport::resultWithGains(-50, -50));
    // The indexes -1 and 2 (one past the end) return null and false and leave both items in place.
    for (qint64 index : {qint64(-1), qint64(2)}) {
        EXPECT_EQ(manager.itemAtIndex(index), nullptr);
        EXPECT_FALSE(manager.removeItemAtIndex(index));
    }
    EXPECT_EQ(manager.itemsCount(), 2);
    const HearingTestResult second = manager.itemAtIndex(1);
    EXPECT_TRUE(manager.removeItemAtIndex(0));
    // The removal of index 0 is persisted. After the relaunch the only item left is the one that
    // was at index 1.
    relaunch();
    ASSERT_EQ(HearingTestsDataManager::sharedInstance().itemsCount(), 1);
    EXPECT_EQ(HearingTestsDataManager::sharedInstance().itemAtIndex(0)->leftEarResults(), second->leftEarResults());
    HearingTestSupport::finishBackgroundWork();
}

TEST(HearingTestsDataManager, UnreadableStoredListGivesAnEmptyList)
{
    // These bytes are not a property list, so loading falls back to an empty list and hasData is
    // false.
    UserDefaults::standard().setObject(QByteArray("not a property list"), QString::fromLatin1(HearingTestsDataManager::kResultsKey));
    EXPECT_EQ(HearingTestsDataManager::sharedInstance().itemsCount(), 0);
    EXPECT_FALSE(HearingTestsDataManager::hasData());
}

TEST(HearingTestsDataManager, EmptyHistoryCountsAsSyncedSoTheFirstTestIsNotUploadedTwice)
{
    auto store = std::make_shared<CountingDocumentStore>();
    CloudDocumentStore::setSharedForTesting(store);
    HearingTestsDataManager& manager = HearingTestsDataManager::sharedInstance();
    // With no history, the first sync sets the sync flag at once. The later sync therefore does
    // not upload the new result a second time.
    manager.syncRemoteStorage();
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QString::fromLatin1(HearingTestsDataManager::kHistorySyncKey)));
    manager.addItem(HearingTestSupport::resultWithGains(-40, -40));
    manager.syncRemoteStorage();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return store->written.size() == 1; }));
    // The spin leaves time for any late read. Exactly one read is expected across both syncs.
    TestSupport::spin(100);
    EXPECT_EQ(store->reads, 1);
    HearingTestSupport::finishBackgroundWork();
}

TEST(UserInfoModel, StoredInstanceComesBackAndAMissingOneIsNew)
{
    // Nothing is stored yet, so loadUserInfo gives a new model with gender and year 0 and writes
    // nothing to the store.
    const auto fresh = UserInfoModel::loadUserInfo();
    EXPECT_EQ(fresh->userGender(), 0);
    EXPECT_EQ(fresh->yearOfBirth(), 0);
    EXPECT_FALSE(UserDefaults::standard().hasStoredValue(UserInfoModel::userDefaultsKey()));
    UserInfoModel(1, 1975).saveUserInfo();
    relaunch();
    const auto stored = UserInfoModel::loadUserInfo();
    EXPECT_EQ(stored->userGender(), 1);
    EXPECT_EQ(stored->yearOfBirth(), 1975);
}
