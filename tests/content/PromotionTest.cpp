// The promoted application's lookup against a server on 127.0.0.1, and its icon badge.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTest>

#include "startup/AppStartup.h"
#include "shell/snmPushNotificationService.h"
#include "content/AEProductController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/store/StoreReviewController.h"
#include "platform/views/Window.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScreenTestSupport.h"

namespace {

// Each test gets a loopback server that answers any path starting with "/lookup" with lookupAnswer
// and every other path with the PNG made in SetUp, and the promotion controller's lookup host is
// pointed at that server.
class Promotion : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A solid 512 × 512 image encoded as PNG into png, so the icon download returns an image
        // that can be decoded.
        QImage icon(512, 512, QImage::Format_RGB32);
        icon.fill(QColor(0x2E, 0x86, 0xDE));
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        icon.save(&buffer, "PNG");
        // server.url("/") ends in a slash; chopping it leaves scheme, host and port, so paths such
        // as "/lookup?id=123" (checked exactly in the first test) are added straight to it.
        QString host = server.url(QStringLiteral("/")).toString();
        host.chop(1);  // "http://127.0.0.1:port"
        // The value is written to the real user-defaults store under the controller's lookup-host
        // key, so the lookup goes to the loopback server.
        UserDefaults::standard().setString(host, QString::fromLatin1(AEProductController::kLookupHostKey));
    }

    // Starts a lookup on the shared controller and polls until the completion has run. It returns
    // the completion's flag, or false if the wait ran out, in which case the EXPECT fails as well.
    bool load(qint64 appId)
    {
        // An empty optional means the completion has not run yet, which keeps that apart from a
        // completion that answered false.
        std::optional<bool> outcome;
        AEProductController::sharedInstance().loadIconAndSKVCFromAppStoreWith(appId, [&](bool loaded) { outcome = loaded; });
        EXPECT_TRUE(TestSupport::waitUntil([&] { return outcome.has_value(); }));
        return outcome.value_or(false);
    }

    QByteArray png;
    QByteArray lookupAnswer;
    // The handler reads lookupAnswer when a request arrives, so a test can set it after the
    // fixture is built and before calling load.
    LoopbackHttpServer server{[this](const LoopbackHttpServer::Request& request) {
        // The path includes the query string, e.g. "/lookup?id=123".
        if (request.path.startsWith("/lookup"))
            return LoopbackHttpServer::Response{200, lookupAnswer, {}};
        return LoopbackHttpServer::Response{200, png, {}};
    }};
};

TEST_F(Promotion, LookupWithoutResultsPreparesNothing)
{
    // A well-formed answer with no results must make the load fail and leave the controller
    // unprepared.
    lookupAnswer = R"({"resultCount": 0, "results": []})";
    EXPECT_FALSE(load(123));
    EXPECT_FALSE(AEProductController::sharedInstance().isControllerPrepared());
    // Only the lookup reaches the server; with no result, no icon is fetched.
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_EQ(server.requests().first().path, QByteArray("/lookup?id=123"));
    // An identifier of 0 also fails.
    EXPECT_FALSE(load(0)) << "no identifier";
}

TEST_F(Promotion, ThePreparedIconFliesInOnceAndOpensTheStorePage)
{
    // The artwork URL points back at the same server. "/icon.png" is not a lookup path, so it is
    // answered with png.
    lookupAnswer = QStringLiteral(R"({"results": [{"artworkUrl512": "%1"}]})").arg(server.url(QStringLiteral("/icon.png")).toString()).toUtf8();
    ASSERT_TRUE(load(284815942));
    AEProductController& promotion = AEProductController::sharedInstance();
    EXPECT_TRUE(promotion.isControllerPrepared());
    ASSERT_NE(promotion.appIconImage(), nullptr);
    // 390 / 5 = 78.
    EXPECT_EQ(promotion.appIconImage()->width(), 390 / 5);

    Window window;
    window.resize(390, 844);
    auto* screen = new ViewController();
    window.setRootViewController(screen);
    window.makeKeyAndVisible();
    promotion.showAppIconOn(screen, QPointF(280, 500), 30, true);
    // The fly-in ends with the wiggle, which turns the icon.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return promotion.appIconImage()->angle() != 0; }));
    // After the animation the icon sits exactly at the requested point.
    EXPECT_EQ(promotion.appIconImage()->pos(), QPoint(280, 500));
    window.grab().save(ScreenTestSupport::grabPath(QStringLiteral("promotion-icon.png")));
    // A second call at another point and without animation must leave the icon where it is; the
    // spin gives any move time to show.
    promotion.showAppIconOn(screen, QPointF(10, 10), 0, false);
    TestSupport::spin(200);
    EXPECT_EQ(promotion.appIconImage()->pos(), QPoint(280, 500)) << "only the first call of the process shows it";

    // requestCount is a counter for the whole process, so the check compares against its value
    // before the click, not against zero.
    const int requests = StoreReviewController::requestCount();
    QTest::mouseClick(promotion.appIconImage(), Qt::LeftButton);
    // A tap stores "set" under the product identifier, used as the key, and adds one store
    // request.
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("284815942")), QStringLiteral("set"));
    EXPECT_EQ(StoreReviewController::requestCount(), requests + 1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return promotion.appIconImage()->isHidden(); })) << "the badge slides out";
}

TEST(PushStorePage, APushNamingAnApplicationOpensItsStorePage)
{
    AppStartup::registerComponents();  // the promotion opens the store pages of pushes
    // The service gets the current notification center and a socket path in the temporary
    // directory.
    snmPushNotificationService pushes(UserNotificationCenter::current(), QDir::tempPath() + QStringLiteral("/push.sock"));
    struct Case {
        const char* name;
        QVariant appId;
        qint64 opened;  ///< 0: no store page
    } const cases[] = {
        {"number", 284815942, 284815942},
        {"text of digits", QStringLiteral("1234"), 1234},
        {"large number", 2500000000.0, 2500000000},
        {"text", QStringLiteral("abc"), 0},
        {"zero", 0, 0},
        {"negative", -5, 0},
    };
    // Integers, text made of digits and doubles above the 32-bit range (2500000000) open a page.
    // Text that is not digits, zero and negative values open none.
    for (const Case& c : cases) {
        const int requests = StoreReviewController::requestCount();
        pushes.didReceiveRemoteNotification({{QStringLiteral("appid"), c.appId}, {QStringLiteral("aps"), QVariantMap{{QStringLiteral("alert"), QStringLiteral("Try our tuner")}}}});
        EXPECT_EQ(StoreReviewController::requestCount(), requests + (c.opened ? 1 : 0)) << c.name;
        // When a page opens, the shared controller's productId is the parsed identifier.
        if (c.opened)
            EXPECT_EQ(AEProductController::sharedInstance().productId(), c.opened) << c.name;
    }
    const int requests = StoreReviewController::requestCount();
    // This push has no "appid" key at all.
    pushes.didReceiveRemoteNotification({{QStringLiteral("aps"), QVariantMap{{QStringLiteral("alert"), QStringLiteral("Hello")}}}});
    EXPECT_EQ(StoreReviewController::requestCount(), requests) << "a push without an application opens no store page";
}

}  // namespace
