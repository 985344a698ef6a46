// The launched application on a private session bus with a notification server of the test's
// own: push payloads sent over the push channel and local notifications both show on the
// desktop, and a click on them ends on the screen of their router identifier; a push's badge and
// router identifier take numbers only.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>

#include <memory>

#include "startup/AppStartup.h"
#include "platform/device/DeviceOrientation.h"
#include "services/LocalNotificationModel.h"
#include "shell/snmNavigationTabBar.h"
#include "services/snmNotificationManager.h"
#include "hearing/HearingTestSupport.h"
#include "hearing/HearingTestsDataManager.h"
#include "meter/snmMainViewController.h"
#include "engine/recorder/snmRecorder.h"
#include "platform/application/Application.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/push/PushChannel.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Storyboard.h"
#include "platform/views/Window.h"
#include "support/LogCapture.h"
#include "support/PrivateSessionBus.h"
#include "support/RecordingNotificationServer.h"
#include "support/ScreenTestSupport.h"
#include "support/TestSupport.h"
#include "onboarding/OnboardingLaunch.h"
#include "platform/foundation/UserDefaults.h"

namespace {

using TestSupport::waitUntil;

/// Where a route ends: the selected tab item, the device orientation, an article popup asked
/// for, or the camera overlay opened.
struct Destination {
    // The tab item type that the bar reports as selected; 0 is what the meter shows after
    // resetDestination() taps home.
    int selectedItem = 0;
    UIDeviceOrientation orientation = UIDeviceOrientation::Portrait;
    QString article;
    bool cameraOpened = false;
    // The defaulted comparison covers all four fields, so waitUntil in expectArrival keeps polling
    // until every part matches.
    bool operator==(const Destination&) const = default;
};

struct RouteCase {
    int routerId;
    Destination expected;  ///< relative to a meter in portrait with no tab item selected
    // When true, expectArrival does not wait for the expected destination. It reads the
    // destination once, right after the route is logged, so a late change could still be missed.
    bool changesNothing = false;
};

class RoutingEndToEndTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The push channel's socket goes into a runtime folder of this test's own.
        const QString runtime = QDir::tempPath() + QStringLiteral("/runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
        // Notification delivery reads the time from now_, so the local case controls when a
        // scheduled notification falls due by moving now_.
        UserNotificationCenter::setClockForTesting([this] { return now_; });
        // The observer keeps the "articleUrl" of every "openArticlePopup" post in lastArticle_.
        // destination() reports that text, and resetDestination() clears it.
        articleObserver_ = NotificationCenter::defaultCenter().addObserver(
            nullptr, QStringLiteral("openArticlePopup"),
            [this](const Notification& n) { lastArticle_ = n.userInfo.value(QStringLiteral("articleUrl")).toString(); });
    }
    void TearDown() override
    {
        // The window and the application screens it owns are destroyed first, while the clock and
        // the orientation are still the test's own.
        window_.reset();
        UserNotificationCenter::setClockForTesting({});
        // Route 5 leaves the device in LandscapeLeft, and this keeps it from carrying over into
        // the next test.
        DeviceOrientation::setCurrent(UIDeviceOrientation::Portrait);
    }

    /// Launches the application and waits for the main screen.
    bool launch()
    {
        UserDefaults::standard().setBool(true, QString::fromLatin1(OnboardingLaunch::kFlowFinishedKey));  // onboarded: straight to the main screen
        // window_ owns the launched window. TearDown resets it.
        window_.reset(AppStartup::launch());
        // The camera overlay is another feature's screen: a stand-in scene counts its openings.
        Storyboard::registerScene(QStringLiteral("VideoOverlay"), QStringLiteral("cameraStandIn"), [this] {
            // Counts each time the overlay is built. destination() compares this count with the
            // snapshot taken at the last reset.
            ++camerasOpened_;
            return new ViewController;
        });
        Storyboard::setInitialScene(QStringLiteral("VideoOverlay"), QStringLiteral("cameraStandIn"));
        UserNotificationCenter::current().setAuthorizationStatus(NotificationAuthorizationStatus::Authorized);
        // With a stored test the hearing item shows the dashboard (without one it offers the test).
        CloudDocumentStore::setSharedForTesting(std::make_shared<HearingTestSupport::NoUploads>());
        // Stores a hearing result in the shared data manager before the wait for the main screen.
        HearingTestsDataManager::sharedInstance().addItem(HearingTestSupport::resultWithGains(-40, -40));
        // Polls until the root is a NavigationController whose top is the main view controller. As
        // a side effect it stores that controller in main_, which destination() and
        // resetDestination() dereference without checking.
        return waitUntil(
            [&] {
                auto* stack = dynamic_cast<NavigationController*>(window_->rootViewController());
                main_ = stack ? dynamic_cast<snmMainViewController*>(stack->topViewController()) : nullptr;
                return main_ != nullptr;
            });
    }

    Destination destination() const
    {
        return {main_->navigationTabBar()->selectedItemType(), DeviceOrientation::current(), lastArticle_,
                camerasOpened_ > camerasAtReset_};
    }

    /// Back to the meter in portrait with nothing selected.
    void resetDestination()
    {
        // Waits for a running transition to finish first; a presentation still animating in could
        // otherwise escape the dismissal below.
        ScreenTestSupport::waitForTransitions(*window_);
        // A route may present from the root or from the main screen, so both are checked and each
        // presented controller is dismissed without animation.
        for (ViewController* presenter : {window_->rootViewController(), static_cast<ViewController*>(main_)})
            if (presenter && presenter->presentedViewController())
                presenter->dismissViewControllerAnimated(false);
        ScreenTestSupport::waitForTransitions(*window_);
        // Tapping home returns the tab bar to the meter, which corresponds to selected item 0 in
        // the expected destinations.
        main_->navigationTabBar()->btnHomeTap(nullptr);
        DeviceOrientation::setCurrent(UIDeviceOrientation::Portrait);
        lastArticle_.clear();
        // Takes a snapshot of the camera count so that only openings after this point make
        // cameraOpened true.
        camerasAtReset_ = camerasOpened_;
    }

    /// Sends one JSON line over the push channel and waits for its receipt.
    static bool sendPush(const QVariantMap& payload)
    {
        QLocalSocket socket;
        // Connects to the same socket path that the application's push channel listens on, inside
        // the runtime folder set up in SetUp.
        socket.connectToServer(PushChannel::defaultServerPath());
        if (!socket.waitForConnected(30000))
            return false;
        // One compact JSON object per line; the trailing newline is what marks the end of the
        // message.
        socket.write(QJsonDocument(QJsonObject::fromVariantMap(payload)).toJson(QJsonDocument::Compact) + '\n');
        socket.flush();
        QByteArray reply;
        // Collects reply bytes until a whole line has arrived. If the wait times out, the reply
        // lacks the marker and the push counts as not received.
        waitUntil([&] {
            reply += socket.readAll();
            return reply.contains('\n');
        });
        // A plain substring check on the compact reply, so the reply must contain "received":true
        // exactly, with no spaces.
        return reply.contains("\"received\":true");
    }

    /// Waits for a new desktop notification and clicks it; answers its summary.
    QString clickNextNotification(RecordingNotificationServer& server, int shownBefore)
    {
        // Only a notification beyond the count taken before sending counts as new. The placeholder
        // text returned on timeout never equals an expected summary, so the caller's comparison
        // fails with a readable value.
        if (!waitUntil([&] { return server.shown().size() > shownBefore; }))
            return QStringLiteral("<nothing shown>");
        const RecordingNotificationServer::Shown shown = server.shown().last();
        // Invoking without an action key stands for a click on the notification itself.
        server.invokeAction(shown.id);
        return shown.summary;
    }

    /// Waits until the route of `routerId` has run (the router logs each route it takes).
    bool routed(TestSupport::LogCapture& log, int routerId)
    {
        // The trailing space keeps route 1 from matching the log of route 10: "Route 10 " contains
        // "Route 1" but not "Route 1 ".
        return waitUntil([&] { return log.contains(QStringLiteral("Route %1 ").arg(routerId)); });
    }

    void expectArrival(const RouteCase& c, TestSupport::LogCapture& log, const char* how)
    {
        // An ASSERT here ends only expectArrival, and the calling loop then moves on to its next
        // case.
        ASSERT_TRUE(routed(log, c.routerId)) << how << " " << c.routerId;
        if (!c.changesNothing)
            waitUntil([&] { return destination() == c.expected; });
        const Destination reached = destination();
        // Each field is checked on its own, so a failure names the part that differs together with
        // how the route was triggered and its router id.
        EXPECT_EQ(reached.selectedItem, c.expected.selectedItem) << how << " " << c.routerId;
        EXPECT_EQ(reached.orientation, c.expected.orientation) << how << " " << c.routerId;
        EXPECT_EQ(reached.article, c.expected.article) << how << " " << c.routerId;
        EXPECT_EQ(reached.cameraOpened, c.expected.cameraOpened) << how << " " << c.routerId;
    }

    QDateTime now_ = QDateTime::currentDateTime();
    std::unique_ptr<Window> window_;
    snmMainViewController* main_ = nullptr;
    // The token is never removed, so the observer stays registered past the fixture.
    NotificationCenter::Token articleObserver_ = 0;
    QString lastArticle_;
    int camerasOpened_ = 0;
    int camerasAtReset_ = 0;
};

const QString kArticle = QStringLiteral("https://example.org/quiet-places");

// Expected ends of each route: 1 and 8 select item 3, 2 and 6 select item 1, 5 turns to
// LandscapeLeft, 7 asks for kArticle, 10 opens the camera, and 3, 9 and 42 leave the reset state
// as it was.
const RouteCase kRoutes[] = {
    {1, {3, UIDeviceOrientation::Portrait, {}}},
    {8, {3, UIDeviceOrientation::Portrait, {}}},
    {10, {0, UIDeviceOrientation::Portrait, {}, true}},  // the camera item opens the overlay, unselected
    {2, {1, UIDeviceOrientation::Portrait, {}}},
    {6, {1, UIDeviceOrientation::Portrait, {}}},
    {5, {0, UIDeviceOrientation::LandscapeLeft, {}}},
    {7, {0, UIDeviceOrientation::Portrait, kArticle}},
    {3, {0, UIDeviceOrientation::Portrait, {}}, true},
    {9, {0, UIDeviceOrientation::Portrait, {}}, true},
    {42, {0, UIDeviceOrientation::Portrait, {}}, true},
};

}  // namespace

TEST_F(RoutingEndToEndTest, PushPayloadsAndLocalNotificationsEndOnTheirScreens)
{
    // Makes the test depend on a session bus being available, since the recording server lives on
    // one.
    SONARIUM_REQUIRE_SESSION_BUS();
    RecordingNotificationServer server;
    ASSERT_TRUE(server.isRegistered()) << server.errorText().toStdString();
    ASSERT_TRUE(launch()) << "the splash hands over to the main screen";

    for (const RouteCase& c : kRoutes) {
        // Every case starts from the same reset state, because the expected destinations assume
        // it.
        resetDestination();
        // A capture made per case, so routed() looks for this case's route among this case's logs.
        TestSupport::LogCapture log;
        QVariantMap custom{{QStringLiteral("kRouterIdUserInfoKey"), c.routerId}};
        // Route 7 needs an address, and the observer set up in SetUp reports what reaches it.
        if (c.routerId == 7)
            custom.insert(QStringLiteral("url"), kArticle);
        const QVariantMap payload{
            {QStringLiteral("aps"), QVariantMap{{QStringLiteral("alert"), QVariantMap{{QStringLiteral("title"), QStringLiteral("Push %1").arg(c.routerId)},
                                                                                   {QStringLiteral("body"), QStringLiteral("Open it")}}}}},
            {QStringLiteral("u"), QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(custom)).toJson(QJsonDocument::Compact))}};
        const int shownBefore = int(server.shown().size());
        ASSERT_TRUE(sendPush(payload));
        // The alert title "Push n" becomes the summary shown on the desktop, which tells this
        // case's notification apart from earlier ones.
        EXPECT_EQ(clickNextNotification(server, shownBefore), QStringLiteral("Push %1").arg(c.routerId));
        expectArrival(c, log, "push");
    }

    for (const RouteCase& c : kRoutes) {
        resetDestination();
        TestSupport::LogCapture log;
        // A local notification scheduled with a delay of 60; nothing shows until the test clock is
        // moved and due notifications are delivered.
        LocalNotificationModel model(c.routerId, 60);
        model.setNotificationTitle(QStringLiteral("Local %1").arg(c.routerId));
        if (c.routerId == 7)
            model.setAdditionalUserInfo({{QStringLiteral("url"), kArticle}});
        const int shownBefore = int(server.shown().size());
        snmNotificationManager::addLocalNotification(model);
        // Moves the clock read through setClockForTesting forward by 60 seconds, so
        // deliverDueNotifications sees the notification as due.
        now_ = now_.addSecs(60);
        UserNotificationCenter::current().deliverDueNotifications();
        EXPECT_EQ(clickNextNotification(server, shownBefore), QStringLiteral("Local %1").arg(c.routerId));
        expectArrival(c, log, "local");
    }
}

TEST_F(RoutingEndToEndTest, ArticleAddressesOtherThanWebPagesOpenNothing)
{
    SONARIUM_REQUIRE_SESSION_BUS();
    RecordingNotificationServer server;
    ASSERT_TRUE(server.isRegistered()) << server.errorText().toStdString();
    ASSERT_TRUE(launch());
    TestSupport::LogCapture log;
    // The alert is a plain string instead of a title/body map; the test expects the summary shown
    // for it to be empty.
    const QVariantMap payload{{QStringLiteral("aps"), QVariantMap{{QStringLiteral("alert"), QStringLiteral("Read this")}}},
                              {QStringLiteral("u"), QString::fromUtf8(R"json({"kRouterIdUserInfoKey": 7, "url": "javascript:alert(1)"})json")}};
    ASSERT_TRUE(sendPush(payload));
    // A count of 0 works here because the server was created in this test.
    EXPECT_EQ(clickNextNotification(server, 0), QString());
    // Route 7 still runs, but the log and the empty lastArticle_ show that the non-web address was
    // never handed on.
    ASSERT_TRUE(routed(log, 7));
    EXPECT_TRUE(log.contains(QStringLiteral("Article address refused")));
    EXPECT_TRUE(lastArticle_.isEmpty());
}

TEST_F(RoutingEndToEndTest, AnActionButtonOfAPushedNotificationStartsAMeasurement)
{
    SONARIUM_REQUIRE_SESSION_BUS();
    RecordingNotificationServer server;
    ASSERT_TRUE(server.isRegistered()) << server.errorText().toStdString();
    // Startup measuring is turned off, and any recording still running is stopped next, so only
    // the action below can make the recorder active.
    UserDefaults::standard().setString(QStringLiteral("NO"), QStringLiteral("runAtStartup"));  // nothing measures at launch
    ASSERT_TRUE(launch());
    snmRecorder::sharedInstance().stopRecording();
    ASSERT_FALSE(snmRecorder::sharedInstance().isActive());

    const QVariantMap payload{
        {QStringLiteral("aps"), QVariantMap{{QStringLiteral("alert"), QStringLiteral("It is loud here")}}},
        {QStringLiteral("actions"), QVariantList{QVariantMap{{QStringLiteral("identifier"), QStringLiteral("measure")},
                                                             {QStringLiteral("title"), QStringLiteral("Measure now")}}}}};
    const int shownBefore = int(server.shown().size());
    ASSERT_TRUE(sendPush(payload));
    ASSERT_TRUE(waitUntil([&] { return server.shown().size() > shownBefore; }));
    const RecordingNotificationServer::Shown shown = server.shown().last();
    // Desktop notification actions arrive as a flat list of key and label pairs, so the joined
    // list holds "measure,Measure now".
    EXPECT_TRUE(shown.actions.join(u',').contains(QStringLiteral("measure,Measure now"))) << shown.actions.join(u',').toStdString();

    // Passing the action key "measure" stands for a press on that button rather than a click on
    // the notification.
    server.invokeAction(shown.id, QStringLiteral("measure"));
    EXPECT_TRUE(waitUntil([] { return snmRecorder::sharedInstance().isActive(); })) << "the action starts measuring";
}

TEST_F(RoutingEndToEndTest, APushTakesOnlyNumbersForItsBadgeAndItsRoute)
{
    SONARIUM_REQUIRE_SESSION_BUS();
    RecordingNotificationServer server;
    ASSERT_TRUE(server.isRegistered()) << server.errorText().toStdString();
    ASSERT_TRUE(launch());

    // A number sets the badge; a JSON true or false, or a text, leaves it as it was.
    struct BadgeCase {
        const char* name;
        QVariant badge;
        int expected;
    };
    // The cases run in order, and each expected value depends on the badge left by the case
    // before. The count is 4 after the number, stays 4 through true, false and the text "7", and
    // only the final number changes it to 2.
    const BadgeCase badges[] = {{"number", 4, 4},   {"true", true, 4},       {"false", false, 4},
                                {"text", "7", 4},   {"another number", 2, 2}};
    for (const BadgeCase& c : badges) {
        const int shownBefore = int(server.shown().size());
        ASSERT_TRUE(sendPush({{QStringLiteral("aps"),
                               QVariantMap{{QStringLiteral("alert"), QStringLiteral("Badge")}, {QStringLiteral("badge"), c.badge}}}}));
        ASSERT_TRUE(waitUntil([&] { return server.shown().size() > shownBefore; })) << c.name;
        // The badge is read as soon as the notification shows; the test expects it to be set by
        // then.
        EXPECT_EQ(Application::shared().applicationIconBadgeNumber(), c.expected) << c.name;
    }

    // A router identifier of true is no route (it is not route 1); a number after it is.
    TestSupport::LogCapture log;
    for (const char* custom : {R"json({"kRouterIdUserInfoKey": true})json", R"json({"kRouterIdUserInfoKey": 3})json"}) {
        const int shownBefore = int(server.shown().size());
        ASSERT_TRUE(sendPush({{QStringLiteral("aps"), QVariantMap{{QStringLiteral("alert"), QString::fromLatin1(custom)}}},
                              {QStringLiteral("u"), QString::fromLatin1(custom)}}));
        // The alert is a plain string here as well, and the test expects an empty summary.
        EXPECT_EQ(clickNextNotification(server, shownBefore), QString());
    }
    // The capture spans both pushes; finding route 3 shows that the second click was handled.
    ASSERT_TRUE(routed(log, 3)) << "the clicks were handled in order";
    EXPECT_FALSE(log.contains(QStringLiteral("Route 1 "))) << "a pushed true opened route 1";
}
