/*
 * Checks the global settings that AppStartup::launch applies and the desktop's push registration.
 * The first fixture owns the launched window and destroys it in TearDown. PushRegistrationTest
 * enables push through remote configuration and points the push client's endpoint at a loopback
 * HTTP server, so the POSTs the server receives show what was registered. The last test swaps
 * snmAppDelegate's launch-services maker for a recorder. It then opens the push channel three
 * times on one socket path to see the token handed over, kept across launches, and refused to a
 * second instance.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <memory>

#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "shell/snmAppDelegate.h"
#include "shell/snmPushNotificationService.h"
#include "platform/push/PushDeviceToken.h"
#include "platform/push/PushServiceClient.h"
#include "platform/views/NavigationBar.h"
#include "platform/views/ProgressOverlay.h"
#include "platform/views/Window.h"
#include "startup/AppStartup.h"
#include "startup/DesktopLaunchServices.h"
#include "support/AppTestSupport.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"
#include "ui/ColorPalette.h"

namespace {

/// The desktop's launch services as the launch runs them.
class DesktopLaunchStepsTest : public testing::Test {
protected:
    void TearDown() override { window_.reset(); }

    void launch()
    {
        // launch() hands back the window, and the unique_ptr takes ownership of it.
        window_.reset(AppStartup::launch());
    }

    std::unique_ptr<Window> window_;
};

TEST_F(DesktopLaunchStepsTest, TheLaunchSetsTheProgressOverlaysDismissTimes)
{
    EXPECT_DOUBLE_EQ(ProgressOverlay::dismissSecondsForText(QStringLiteral("OK")), 2.0) << "before the launch step";
    launch();
    EXPECT_DOUBLE_EQ(ProgressOverlay::dismissSecondsForText(QStringLiteral("OK")), 0.75) << "a short note goes after the minimum";
    // The worked values are 0.5 + 2 × 0.06 = 0.62 s for "OK", which is raised to the 0.75 s
    // minimum; 1.7 s for 20 characters; and 12.5 s for 200 characters, which is capped at 2.0 s.
    EXPECT_DOUBLE_EQ(ProgressOverlay::dismissSecondsForText(QString(20, u'x')), 0.5 + 20 * 0.06);
    EXPECT_DOUBLE_EQ(ProgressOverlay::dismissSecondsForText(QString(200, u'x')), 2.0) << "a long one stays the maximum";
}

TEST_F(DesktopLaunchStepsTest, EveryNavigationBarMadeAfterTheLaunchHasTheApplicationsLook)
{
    launch();
    NavigationBar bar;
    // The bar is made after the launch, so it shows the appearance the launch set as the default
    // for new bars.
    EXPECT_EQ(bar.appearance().titleColor, PaletteColor::named(QStringLiteral("brandRed")).resolved());
    EXPECT_TRUE(bar.appearance().titleFont.family().startsWith(QStringLiteral("Montserrat"))) << bar.appearance().titleFont.family().toStdString();
    EXPECT_EQ(bar.barTintColor(), ColorPalette::navigationTintColor().resolved());
    EXPECT_EQ(bar.tintColor(), ColorPalette::detailsText().resolved());
}

class PushRegistrationTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"pushwooshLogicEnabled": true})"));
        // Storing the loopback URL under the client's endpoint key makes the push client send its
        // requests to this test's server.
        UserDefaults::standard().setString(server_.url().toString(), QString::fromLatin1(PushServiceClient::kEndpointKey));
    }

    /// The device tokens the push service received, in order.
    QStringList registeredTokens() const
    {
        QStringList tokens;
        // Only POSTs to a path ending in /devices count, and each one yields the device_token
        // string from its JSON body.
        for (const LoopbackHttpServer::Request& request : server_.requests())
            if (request.method == "POST" && request.path.endsWith("/devices"))
                tokens << QJsonDocument::fromJson(request.body).object().value(QStringLiteral("device_token")).toString();
        return tokens;
    }

    // The server answers every request with status 200 and an empty JSON object.
    LoopbackHttpServer server_{LoopbackHttpServer::answering(200, "{}")};
};

TEST_F(PushRegistrationTest, TheDeviceTokenReachesThePushServiceOnceAcrossLaunches)
{
    const QByteArray token = QByteArray::fromHex("5f0c1e0c2b8a4a7d9d3e6c1f2a4b8e11");
    DesktopLaunchServices().registerPushDeviceToken(token);
    // Registration reaches the server asynchronously, so the test waits for the first request.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !registeredTokens().isEmpty(); }));
    EXPECT_EQ(registeredTokens(), QStringList{QString::fromLatin1(token.toHex())});

    // Repeating the same token must send nothing. If it were sent, the list would reach two
    // entries ending in the old token, and the check below would fail.
    DesktopLaunchServices().registerPushDeviceToken(token);  // the next launch, same channel
    const QByteArray another = QByteArray::fromHex("0b1c2d3e4f5a4b6c8d7e9f0a1b2c3d4e");
    DesktopLaunchServices().registerPushDeviceToken(another);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return registeredTokens().size() == 2; }));
    EXPECT_EQ(registeredTokens().last(), QString::fromLatin1(another.toHex()))
        << "only a new token is registered again";
}

TEST_F(PushRegistrationTest, AFailedRegistrationIsLoggedAndSendsNothing)
{
    TestSupport::LogCapture log;
    DesktopLaunchServices().reportPushRegistrationFailure(QStringLiteral("the push channel cannot listen at /x"));
    EXPECT_TRUE(log.contains(QStringLiteral("Registration for push notifications failed: the push channel cannot listen at /x")));
    // The 200 ms spin leaves room for any stray request before the count is checked.
    TestSupport::spin(200);
    EXPECT_EQ(server_.requestCount(), 0);
}

/// Records what the push registration hands the launch services.
class PushRegistrationRecorder : public LaunchServices {
public:
    // Only the pointer is kept, so the list must outlive the recorder.
    explicit PushRegistrationRecorder(QStringList* record) : record_(record) {}
    void registerPushDeviceToken(const QByteArray& deviceToken) override { *record_ << QStringLiteral("token ") + QString::fromLatin1(deviceToken.toHex()); }
    void reportPushRegistrationFailure(const QString& error) override { *record_ << QStringLiteral("failure ") + error; }

private:
    QStringList* record_;
};

TEST(PushChannelRegistrationTest, TheOpenPushChannelIsTheRegistrationAndATakenOneItsFailure)
{
    QStringList handedOver;
    // The lambda captures handedOver by reference, which holds because the list lives for the
    // whole test.
    snmAppDelegate::setLaunchServicesMaker([&] { return std::make_unique<PushRegistrationRecorder>(&handedOver); });
    const QString channelPath = TestSupport::tempPath(QStringLiteral("push.sock"));
    {
        // Closing this inner scope destroys the first service, which frees the channel path for
        // the next launch.
        snmPushNotificationService first(UserNotificationCenter::current(), channelPath);
        ASSERT_EQ(handedOver.size(), 1);
    }
    // The token is a random UUID kept for the installation: nothing of the channel's address (the
    // user's runtime folder, with the numeric user id) goes to the push service.
    const QString stored = UserDefaults::standard().stringForKey(QString::fromLatin1(PushDeviceToken::kStoreKey));
    // QUuid is null when the stored string does not parse, which the assert below catches.
    const QUuid token(stored);
    ASSERT_FALSE(token.isNull()) << stored.toStdString();
    EXPECT_EQ(token.version(), QUuid::Random);
    EXPECT_EQ(handedOver.first(), QStringLiteral("token ") + QString::fromLatin1(token.toRfc4122().toHex()));
    // mid(6) strips the "token " prefix. The rest is decoded from hex back to bytes to show the
    // channel path is not inside the token.
    EXPECT_FALSE(QString::fromLatin1(QByteArray::fromHex(handedOver.first().mid(6).toLatin1())).contains(QStringLiteral("push.sock")));

    snmPushNotificationService again(UserNotificationCenter::current(), channelPath);  // the next launch
    ASSERT_EQ(handedOver.size(), 2);
    EXPECT_EQ(handedOver.last(), handedOver.first()) << "the token is made once and kept";

    // `again` still holds the path, so this instance can only report the failure, and that message
    // names the path.
    snmPushNotificationService second(UserNotificationCenter::current(), channelPath);  // a second instance of the app
    ASSERT_EQ(handedOver.size(), 3);
    EXPECT_TRUE(handedOver.last().startsWith(QStringLiteral("failure the push channel cannot listen at ") + channelPath))
        << handedOver.last().toStdString();
}

}  // namespace
