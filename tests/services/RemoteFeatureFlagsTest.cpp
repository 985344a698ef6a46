// The remote feature flags end to end: built-in values, a fetch from a real HTTP server on
// 127.0.0.1, the single announcement on the main thread, and throttled or failed fetches.
#include <gtest/gtest.h>

#include <QThread>

#include <atomic>

#include "services/RemoteFeatureFlags.h"
#include "platform/cloud/RemoteConfig.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"

namespace {

using Server = LoopbackHttpServer;

/// Counts "kDidGetFirebaseConfig" and remembers whether every post came on the main thread.
class ConfigAnnouncements {
public:
    // Observes every post of the name from any sender. The counters are atomic because the
    // callback may run on another thread while the test thread reads them.
    ConfigAnnouncements()
    {
        NotificationCenter::defaultCenter().addObserver(nullptr, QString::fromLatin1(kDidGetFirebaseConfig),
                                                        [this](const Notification&) {
                                                            ++count;
                                                            if (!MainQueue::isMainThread())
                                                                offMainThread = true;
                                                        });
    }
    std::atomic<int> count = 0;
    // Latches to true at the first post seen off the main thread and never goes back.
    std::atomic<bool> offMainThread = false;
};

class RemoteFeatureFlagsTest : public testing::Test {
protected:
    // Stores the server's "/remote-config" address under the key the cloud client fetches from.
    void serveConfiguration(Server& server)
    {
        UserDefaults::standard().setString(server.url(QStringLiteral("/remote-config")).toString(),
                                           QString::fromLatin1(RemoteConfig::kRemoteConfigURLKey));
    }

    /// Waits until every job queued on the cloud client's serial queue before now has finished
    /// and what it handed to the main thread has run.
    void drainClientQueue()
    {
        std::atomic<bool> reached = false;
        // This fetch is queued behind every earlier job on the serial queue, so its completion
        // means they have all run. The 2400 expiration only gives it a value to pass.
        RemoteConfig::remoteConfig().fetchWithExpirationDuration(2400, [&](RemoteConfigFetchStatus, const QString&) {
            reached = true;
        });
        ASSERT_TRUE(TestSupport::waitUntil([&] { return reached.load(); }));
        // Runs what the earlier jobs posted to the main thread, such as a late second
        // announcement.
        QCoreApplication::sendPostedEvents();
    }

    // Built fresh for each test before its body runs, so only that test's posts are counted.
    ConfigAnnouncements announcements;
};

}  // namespace

// These built-ins are the same values the first-start tests record, for example tab 1, overlay 2
// and "No Experiment".
TEST_F(RemoteFeatureFlagsTest, BeforeAFetchEveryFlagAnswersItsBuiltInValue)
{
    EXPECT_EQ(RemoteFeatureFlags::firstTabBarItem(), 1);
    EXPECT_EQ(RemoteFeatureFlags::secondTabBarItem(), 2);
    EXPECT_EQ(RemoteFeatureFlags::getStackLengthToPush(), 2000);
    EXPECT_EQ(RemoteFeatureFlags::getRatingCountForMainScreen(), 1000);
    EXPECT_EQ(RemoteFeatureFlags::getRatingCountForRecordsScreen(), 3);
    EXPECT_EQ(RemoteFeatureFlags::getRatingCountForRecordDetailScreen(), 2);
    EXPECT_TRUE(RemoteFeatureFlags::useDirectLink());
    EXPECT_TRUE(RemoteFeatureFlags::soundTypeDetectionEnabled()) << "the remote-configuration table's built-in holds";
    EXPECT_TRUE(RemoteFeatureFlags::localNotificationBadge());
    EXPECT_EQ(RemoteFeatureFlags::interruptOnboardingAlpha(), 0.0);
    EXPECT_EQ(RemoteFeatureFlags::notificationRequestOverlayType(), 2);
    EXPECT_EQ(RemoteFeatureFlags::firebaseExperimentId(), QStringLiteral("No Experiment"));
    EXPECT_EQ(RemoteFeatureFlags::getWeekCount(), 40);
    EXPECT_FALSE(RemoteFeatureFlags::shouldShowLowDbArticle());
    EXPECT_FALSE(RemoteFeatureFlags::shouldShowBlogPostSegmentation()) << "no blog posts before a fetch";
    EXPECT_TRUE(RemoteFeatureFlags::micProfilesLogicEnabled());
    EXPECT_FALSE(RemoteFeatureFlags::isDebug());
    EXPECT_FALSE(RemoteFeatureFlags::firebaseConfigLoaded());
    EXPECT_TRUE(RemoteFeatureFlags::shouldWaitForFirebase()) << "the base localisation is not Chinese";
}

TEST_F(RemoteFeatureFlagsTest, AFetchedConfigurationIsAppliedAndAnnouncedOnceOnTheMainThread)
{
    Server server(Server::answering(200, R"({
        "firstTabBarItemType": 5,
        "secondTabBarItemType": 3,
        "interruptOnboardingAlpha": 35,
        "default_user_gauge": 4,
        "lowDbArticleUrl": "https://example.org/quiet",
        "lowDbTimeInterval": 9,
        "soundTypeDetectionEnabled": false,
        "firebaseExperimentId": "exp-12"
    })"));
    serveConfiguration(server);

    RemoteFeatureFlags::updateVariablesFromServer();
    // Waits for the first post, then drains, so any second post has landed before the count is
    // checked against 1.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return announcements.count > 0; }));
    drainClientQueue();

    EXPECT_EQ(announcements.count, 1);
    EXPECT_FALSE(announcements.offMainThread);
    EXPECT_TRUE(RemoteFeatureFlags::firebaseConfigLoaded());
    EXPECT_EQ(RemoteFeatureFlags::firstTabBarItem(), 5);
    // Tab value 3 is not accepted for the second tab, so the getter keeps its built-in 2.
    EXPECT_EQ(RemoteFeatureFlags::secondTabBarItem(), 2) << "3 is no remote-chosen tab";
    // The fetched 35 is divided by 100, giving 0.35.
    EXPECT_DOUBLE_EQ(RemoteFeatureFlags::interruptOnboardingAlpha(), 0.35);
    // A fetched gauge of 4 reads as 0.
    EXPECT_EQ(RemoteFeatureFlags::defaultUserGauge(), 0);
    // A fetched article address is enough to turn the low-dB article on.
    EXPECT_TRUE(RemoteFeatureFlags::shouldShowLowDbArticle());
    EXPECT_FALSE(RemoteFeatureFlags::soundTypeDetectionEnabled());
    EXPECT_EQ(RemoteFeatureFlags::firebaseExperimentId(), QStringLiteral("exp-12"));
    // Keys the configuration lacks now read empty, with the getters' own fallbacks.
    EXPECT_EQ(RemoteFeatureFlags::getRatingCountForMainScreen(), 0);
    // An empty value makes this getter fall back to 5, not to its built-in 2. Stack length falls
    // back to the same 2000 as its built-in.
    EXPECT_EQ(RemoteFeatureFlags::getRatingCountForRecordDetailScreen(), 5);
    EXPECT_EQ(RemoteFeatureFlags::getStackLengthToPush(), 2000);
    EXPECT_FALSE(RemoteFeatureFlags::useDirectLink());
}

// The first fetch applies tab 6. The second goes to another path on the same server and gets 429
// with Retry-After, so the server sees two requests but no new announcement follows and 6 stays.
TEST_F(RemoteFeatureFlagsTest, AThrottledFetchKeepsTheAppliedValuesAndAnnouncesNothing)
{
    Server server(Server::answering(200, R"({"firstTabBarItemType": 6})"));
    serveConfiguration(server);
    RemoteFeatureFlags::updateVariablesFromServer();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return announcements.count > 0; }));

    // A later fetch in the same run that the server throttles.
    UserDefaults::standard().setString(server.url(QStringLiteral("/other")).toString(),
                                       QString::fromLatin1(RemoteConfig::kRemoteConfigURLKey));
    server.setHandler(Server::answering(429, {}, {{"Retry-After", "600"}}));
    RemoteFeatureFlags::updateVariablesFromServer();
    drainClientQueue();

    EXPECT_EQ(server.requestCount(), 2);
    EXPECT_EQ(announcements.count, 1);
    EXPECT_EQ(RemoteFeatureFlags::firstTabBarItem(), 6);
    EXPECT_TRUE(RemoteFeatureFlags::firebaseConfigLoaded());
}

TEST_F(RemoteFeatureFlagsTest, WithoutAReachableConfigurationTheBuiltInValuesStay)
{
    // With no address, the loaded flag still turns true, but nothing is announced and the built-in
    // 1000 remains.
    RemoteFeatureFlags::updateVariablesFromServer();  // no address configured: as when offline
    ASSERT_TRUE(TestSupport::waitUntil([] { return RemoteFeatureFlags::firebaseConfigLoaded(); }));
    drainClientQueue();
    EXPECT_EQ(announcements.count, 0);
    EXPECT_EQ(RemoteFeatureFlags::getRatingCountForMainScreen(), 1000);

    Server server(Server::answering(500, "{}"));
    serveConfiguration(server);
    RemoteFeatureFlags::updateVariablesFromServer();
    drainClientQueue();
    // At least one request is required, so the check does not depend on how many attempts a
    // failure makes.
    EXPECT_GE(server.requestCount(), 1) << "the failing server was asked";
    EXPECT_EQ(announcements.count, 0);
    EXPECT_TRUE(RemoteFeatureFlags::soundTypeDetectionEnabled());
}

// The getters are called one after the other, so any pairing of built-in (1, 2) and fetched (5, 6)
// values is accepted. Only a value that is neither the built-in nor the fetched one counts as
// mixed.
TEST_F(RemoteFeatureFlagsTest, GettersReadOnlyWholeValueSetsWhileTheConfigurationIsApplied)
{
    Server server(Server::answering(200, R"({"firstTabBarItemType": 5, "secondTabBarItemType": 6})"));
    serveConfiguration(server);
    std::atomic<bool> stop = false;
    std::atomic<int> mixed = 0;
    // The reader spins until stop is set. unique_ptr deletes the thread only after the wait below.
    std::unique_ptr<QThread> reader(QThread::create([&] {
        while (!stop) {
            const int first = RemoteFeatureFlags::firstTabBarItem();
            const int second = RemoteFeatureFlags::secondTabBarItem();
            if (!((first == 1 && second == 2) || (first == 5 && second == 6) || (first == 1 && second == 6)
                  || (first == 5 && second == 2)))
                ++mixed;
        }
    }));
    reader->start();
    RemoteFeatureFlags::updateVariablesFromServer();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return announcements.count > 0; }));
    // Stops and joins the reader before checking, so mixed is final and is not read while the
    // reader can still change it.
    stop = true;
    reader->wait();
    EXPECT_EQ(mixed, 0);
    EXPECT_EQ(RemoteFeatureFlags::firstTabBarItem(), 5);
    EXPECT_EQ(RemoteFeatureFlags::secondTabBarItem(), 6);
}

TEST_F(RemoteFeatureFlagsTest, StoredSettingsDecideAutosaveAndTheDosimeterVideo)
{
    UserDefaults& store = UserDefaults::standard();
    // With no stored AUTO_SAVE_TIME the remote built-in 30 applies. Once 10 is stored, it wins.
    EXPECT_EQ(RemoteFeatureFlags::getAutosaveTimeInMinutes(), 30) << "remote built-in while no setting exists";
    store.setInteger(10, QStringLiteral("AUTO_SAVE_TIME"));
    EXPECT_EQ(RemoteFeatureFlags::getAutosaveTimeInMinutes(), 10);

    EXPECT_FALSE(RemoteFeatureFlags::isAutosaveEnabled());
    // Autosave counts as on once the string "YES" is stored under AUTO_SAVE_KEY.
    store.setString(QStringLiteral("YES"), QStringLiteral("AUTO_SAVE_KEY"));
    EXPECT_TRUE(RemoteFeatureFlags::isAutosaveEnabled());

    EXPECT_TRUE(RemoteFeatureFlags::shouldShowDosimeterVideo());
    EXPECT_TRUE(RemoteFeatureFlags::shouldAddImmediateDosimeterNotification());
    // One stored flag turns off both the video and the immediate dosimeter notification.
    store.setBool(true, QStringLiteral("Dosimeter_Video_Tutorial_Shown"));
    EXPECT_FALSE(RemoteFeatureFlags::shouldShowDosimeterVideo());
    EXPECT_FALSE(RemoteFeatureFlags::shouldAddImmediateDosimeterNotification());
}

namespace {

/// A cross-promotion controller that records the preload it is asked for.
class RecordingCrossPromotion : public CrossPromotionController {
public:
    bool isControllerPrepared() const override { return prepared; }
    // Records the requested id, marks the controller prepared, and calls completion with true
    // before returning.
    void loadIconAndSKVCFromAppStoreWith(qint64 appId, std::function<void(bool)> completion) override
    {
        requestedAppIds.append(appId);
        prepared = true;
        completion(true);
    }
    bool prepared = false;
    QList<qint64> requestedAppIds;
};

}  // namespace

TEST_F(RemoteFeatureFlagsTest, ARemotePromotedAppIsPreloadedAndOfferedUntilTheUserHasSeenIt)
{
    auto promotion = std::make_shared<RecordingCrossPromotion>();
    RemoteFeatureFlags::setCrossPromotionController(promotion);
    EXPECT_FALSE(RemoteFeatureFlags::needToShowCrossPromo()) << "no promoted app before a fetch";

    // The id arrives as the string "1234567" but is handed to the preload as the integer 1234567.
    Server server(Server::answering(200, R"({"crossPromoAppID": "1234567"})"));
    serveConfiguration(server);
    RemoteFeatureFlags::updateVariablesFromServer();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return announcements.count > 0; }));
    EXPECT_EQ(promotion->requestedAppIds, QList<qint64>{1234567});
    EXPECT_TRUE(RemoteFeatureFlags::needToShowCrossPromo());

    // The app id itself is the defaults key that marks the promotion as seen. Once it is true, the
    // offer stops.
    UserDefaults::standard().setBool(true, QStringLiteral("1234567"));
    EXPECT_FALSE(RemoteFeatureFlags::needToShowCrossPromo());
}
