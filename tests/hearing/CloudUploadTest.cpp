// Uploads of hearing-test results into the SQLite document store, read back from the file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "FakeHearingClock.h"
#include "HearingTestSupport.h"
#include "support/TestSupport.h"
#include "hearing/HearingTestsDataManager.h"
#include "hearing/UserInfoModel.h"
#include "hearing/snmHearingTestFirebaseStoreService.h"
#include "platform/cloud/SqliteCloudDocumentStore.h"
#include "platform/foundation/UserDefaults.h"

namespace {

const QString kCollection = QStringLiteral("HearingTests_Updated");

// Turns an empty id into "-", so the wait ends even when sign-in yields no id, and callers can
// tell "no id" from "not answered yet".
QString signedInUser()
{
    QString user;
    snmHearingTestFirebaseStoreService::firebaseUserId([&](const QString& id) { user = id.isEmpty() ? QStringLiteral("-") : id; });
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !user.isEmpty(); }));
    return user;
}

std::optional<QVariantMap> readDocument(const QString& userId)
{
    std::optional<QVariantMap> document;
    bool done = false;
    // A new store object is made for each read; the call blocks until its completion has run, and
    // a missing document comes back as nullopt.
    SqliteCloudDocumentStore().getDocument(kCollection, userId, [&](const std::optional<QVariantMap>& fields, const CloudError& error) {
        EXPECT_FALSE(error.isError()) << error.description.toStdString();
        document = fields;
        done = true;
    });
    EXPECT_TRUE(TestSupport::waitUntil([&] { return done; }));
    return document;
}

/// Waits until the user's document holds `entries` test results.
std::optional<QVariantMap> waitForEntries(const QString& userId, int entries)
{
    std::optional<QVariantMap> document;
    // The result of waitUntil is ignored, so on timeout the function returns the last read, which
    // may lack the entries or be nullopt.
    TestSupport::waitUntil([&] {
        document = readDocument(userId);
        return document && document->value("test_results").toMap().size() == entries;
    });
    return document;
}

/// A store that refuses every read with the given code and records what is written.
class RefusingDocumentStore : public CloudDocumentStore {
public:
    explicit RefusingDocumentStore(int code) : code_(code) {}
    void getDocument(const QString&, const QString&, ReadCompletion completion) override
    {
        // Each read fails with the stored code and returns no document.
        completion(std::nullopt, {code_, QStringLiteral("refused")});
    }
    void setData(const QString&, const QString&, const QVariantMap& fields, bool merge, WriteCompletion completion) override
    {
        // Each write is recorded with its merge flag and reported as successful.
        writes.append({fields, merge});
        completion({});
    }
    QList<std::pair<QVariantMap, bool>> writes;

private:
    int code_;
};

}  // namespace

TEST(HearingTestUpload, DocumentHoldsTheUserAndEveryTestByItsDate)
{
    // The clock is fixed at 31 December 2024, 21:05, which the test_date and apiId checks below
    // depend on.
    auto clock = FakeHearingClock::install(QDateTime(QDate(2024, 12, 31), QTime(21, 5)));
    UserInfoModel(1, 1984).saveUserInfo();
    const QString user = signedInUser();
    auto first = HearingTestSupport::resultWithGains(-40, -50, HTHeadphonesDescription::EarPods);
    HearingTestsDataManager::sharedInstance().addItem(first);
    waitForEntries(user, 1);

    // 3,600,000 ms is one hour, so the second result gets a later date and its own key in
    // test_results.
    clock->advance(3600'000);
    auto second = HearingTestSupport::resultWithGains(-60, -30, HTHeadphonesDescription::NoHeadphones);
    HearingTestsDataManager::sharedInstance().addItem(second);
    const auto document = waitForEntries(user, 2);
    ASSERT_TRUE(document);

    EXPECT_EQ(document->value("user_gender").toString(), QStringLiteral("male"));
    EXPECT_EQ(document->value("year_of_birth").toLongLong(), 1984);
    const QVariantMap tests = document->value("test_results").toMap();
    ASSERT_TRUE(tests.contains(first->apiId()));
    // A result's key is its test date in seconds since the epoch.
    EXPECT_EQ(first->apiId(), QString::number(QDateTime(QDate(2024, 12, 31), QTime(21, 5)).toSecsSinceEpoch()));
    const QVariantMap entry = tests.value(first->apiId()).toMap();
    // QVariantMap keys come out sorted, which is why the expected lists are alphabetical, for
    // example "1000Hz" before "250Hz".
    EXPECT_EQ(entry.keys(), (QStringList{"headphones", "leftEar", "rightEar", "test_date"}));
    // The calendar year: a week-based year would already say 2025 on 31 December 2024.
    EXPECT_EQ(entry.value("test_date").toString(), QStringLiteral("12 31 2024, 21:05"));
    // EarPods is stored as "Apple Earpods", and NoHeadphones as "None" below.
    EXPECT_EQ(entry.value("headphones").toString(), QStringLiteral("Apple Earpods"));
    const QVariantMap left = entry.value("leftEar").toMap();
    EXPECT_EQ(left.keys(), (QStringList{"1000Hz", "2000Hz", "250Hz", "4000Hz", "500Hz", "8000Hz"}));
    EXPECT_EQ(left.value("1000Hz").toInt(), first->testResultsAtRange(1000, TestEar::Left));
    EXPECT_EQ(entry.value("rightEar").toMap().value("8000Hz").toInt(), first->testResultsAtRange(8000, TestEar::Right));
    EXPECT_EQ(tests.value(second->apiId()).toMap().value("headphones").toString(), QStringLiteral("None"));

    // The document store is a private file.
    const QFile::Permissions permissions = QFileInfo(SqliteCloudDocumentStore::defaultPath()).permissions();
    // The owner must be able to read and write, and no group or other bit may be set.
    EXPECT_TRUE(permissions.testFlags(QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_FALSE(permissions & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
    HearingTestSupport::finishBackgroundWork();
}

TEST(HearingTestUpload, UserInfoAloneKeepsTheTestsAndGenderOtherThanOneIsFemale)
{
    auto clock = FakeHearingClock::install();
    const QString user = signedInUser();
    HearingTestsDataManager::sharedInstance().addItem(HearingTestSupport::resultWithGains(-40, -40));
    waitForEntries(user, 1);
    // Genders 0 and 2 both give "female" and 1 gives "male"; the year of birth differs on each
    // pass, so the wait can tell each write from the previous one.
    for (const auto& [gender, text] : {std::pair{0, "female"}, std::pair{2, "female"}, std::pair{1, "male"}}) {
        const UserInfoModel info(gender, 1990 + gender);
        // A null result sends only the user info; the one stored test must stay.
        snmHearingTestFirebaseStoreService::sendResultsToFirebase(nullptr, info);
        std::optional<QVariantMap> document;
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            document = readDocument(user);
            return document->value("year_of_birth").toInt() == 1990 + gender;
        }));
        EXPECT_EQ(document->value("user_gender").toString(), QString::fromLatin1(text));
        EXPECT_EQ(document->value("test_results").toMap().size(), 1);
    }
    HearingTestSupport::finishBackgroundWork();
}

TEST(HearingTestUpload, HistoryUploadKeepsCloudEntriesAndMarksTheHistorySynced)
{
    auto clock = FakeHearingClock::install();
    const QString user = signedInUser();
    auto cloudOnly = HearingTestSupport::resultWithGains(-40, -40);
    snmHearingTestFirebaseStoreService::sendResultsToFirebase(cloudOnly, UserInfoModel());
    waitForEntries(user, 1);

    // The same key with other values locally, and one more test.
    auto sameKey = HearingTestSupport::resultWithGains(-70, -70);
    // sameKey was made before this minute's advance, so it shares cloudOnly's key, while newer
    // gets a key of its own.
    clock->advance(60'000);
    auto newer = HearingTestSupport::resultWithGains(-50, -50);
    ASSERT_EQ(sameKey->apiId(), cloudOnly->apiId());
    snmHearingTestFirebaseStoreService::sendResultsArrayToFirebase({sameKey, newer}, UserInfoModel());
    const auto document = waitForEntries(user, 2);
    ASSERT_TRUE(document);
    // For a key already in the cloud, the cloud's entry wins over the local result with other
    // gains.
    EXPECT_EQ(document->value("test_results").toMap().value(cloudOnly->apiId()), QVariant(cloudOnly->apiDescription()));
    ASSERT_TRUE(TestSupport::waitUntil([] {
        return UserDefaults::standard().boolForKey(QString::fromLatin1(HearingTestsDataManager::kHistorySyncKey));
    }));
    HearingTestSupport::finishBackgroundWork();
}

TEST(HearingTestUpload, PermissionDeniedReadReplacesTheDocumentOtherErrorsWriteNothing)
{
    auto clock = FakeHearingClock::install();
    auto result = HearingTestSupport::resultWithGains(-40, -40);
    // A permission-denied read leads to one plain write, without merge, that holds only this
    // result.
    auto denied = std::make_shared<RefusingDocumentStore>(CloudError::kPermissionDenied);
    CloudDocumentStore::setSharedForTesting(denied);
    snmHearingTestFirebaseStoreService::sendResultsToFirebase(result, UserInfoModel());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return denied->writes.size() == 1; }));
    EXPECT_FALSE(denied->writes[0].second);  // no merge
    EXPECT_EQ(denied->writes[0].first.value("test_results").toMap().keys(), QStringList{result->apiId()});

    // Any other read error must stop both the single and the history upload, and the history must
    // stay unmarked.
    auto unavailable = std::make_shared<RefusingDocumentStore>(CloudError::kUnavailable);
    CloudDocumentStore::setSharedForTesting(unavailable);
    snmHearingTestFirebaseStoreService::sendResultsToFirebase(result, UserInfoModel());
    snmHearingTestFirebaseStoreService::sendResultsArrayToFirebase({result}, UserInfoModel());
    // Nothing can be waited for when no write is expected, so the event loop runs for a fixed time
    // instead.
    TestSupport::spin(300);
    EXPECT_TRUE(unavailable->writes.isEmpty());
    EXPECT_FALSE(UserDefaults::standard().boolForKey(QString::fromLatin1(HearingTestsDataManager::kHistorySyncKey)));
    HearingTestSupport::finishBackgroundWork();
}

TEST(HearingTestUpload, SignInKeepsOneUserAcrossCalls)
{
    const QString first = signedInUser();
    // The id has 32 characters, and a second call returns the same id.
    EXPECT_EQ(first.size(), 32);
    EXPECT_EQ(signedInUser(), first);
    HearingTestSupport::finishBackgroundWork();
}

TEST(SqliteCloudDocumentStore, MergedWritesMergeMapsAtEveryDepthAndPlainWritesReplace)
{
    SqliteCloudDocumentStore store(QDir::tempPath() + QStringLiteral("/documents.sqlite"));
    int pending = 0;
    const auto write = [&](const QVariantMap& fields, bool merge) {
        ++pending;
        // Each write waits for its completion before returning, so successive writes reach the
        // file in order.
        store.setData("c", "d", fields, merge, [&](const CloudError& error) {
            EXPECT_FALSE(error.isError());
            --pending;
        });
        ASSERT_TRUE(TestSupport::waitUntil([&] { return pending == 0; }));
    };
    write({{"a", 1}, {"m", QVariantMap{{"x", 1}}}}, true);
    write({{"b", 2}, {"m", QVariantMap{{"y", 2}}}}, true);
    std::optional<QVariantMap> read;
    bool done = false;
    store.getDocument("c", "d", [&](const std::optional<QVariantMap>& fields, const CloudError&) { read = fields; done = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return done; }));
    EXPECT_EQ(read->value("a").toInt(), 1);
    EXPECT_EQ(read->value("b").toInt(), 2);
    // Merged writes keep both top-level keys, and the nested map m holds x and y from both writes.
    EXPECT_EQ(read->value("m").toMap().keys(), (QStringList{"x", "y"}));

    write({{"z", 3}}, false);
    done = false;
    store.getDocument("c", "d", [&](const std::optional<QVariantMap>& fields, const CloudError&) { read = fields; done = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return done; }));
    // A plain write replaces the whole document, so only z remains.
    EXPECT_EQ(read->keys(), QStringList{"z"});

    done = false;
    store.getDocument("c", "missing", [&](const std::optional<QVariantMap>& fields, const CloudError& error) {
        EXPECT_FALSE(error.isError());
        read = fields;
        done = true;
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return done; }));
    // A missing document is no error; it answers nullopt.
    EXPECT_FALSE(read.has_value());
    HearingTestSupport::finishBackgroundWork();
}

TEST(SqliteCloudDocumentStore, FileThatIsNoDatabaseAnswersAnErrorAndStaysAsItWas)
{
    const QString path = QDir::tempPath() + QStringLiteral("/broken.sqlite");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' form no SQLite database file.
    const QByteArray garbage(4096, 'x');
    file.write(garbage);
    file.close();
    SqliteCloudDocumentStore store(path);
    // Code −1 marks that no answer has come yet, and the completion overwrites it.
    CloudError result{-1, {}};
    store.setData("c", "d", {{"a", 1}}, true, [&](const CloudError& error) { result = error; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return result.code != -1; }));
    EXPECT_TRUE(result.isError());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The store must leave the broken file byte for byte as it was.
    EXPECT_EQ(file.readAll(), garbage);
    HearingTestSupport::finishBackgroundWork();
}
