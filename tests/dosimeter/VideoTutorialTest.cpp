// The dosimeter's video tutorial through Qt Multimedia: its address, playback of a small video
// served from 127.0.0.1 (generated with the ffmpeg tool), the end and restart controls, the 5 s
// time-out, an unusable address and a failing server, and grabs of the screen.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include "DosimeterTestSupport.h"
#include "services/RemoteFeatureFlags.h"
#include "dosimeter/DecibelmetrViewController.h"
#include "dosimeter/DosimeterScenes.h"
#include "ui/VideoLayerView.h"
#include "dosimeter/VideoTutorialPlayerViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/Storyboard.h"
#include "platform/views/ViewTools.h"
#include "platform/views/Window.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScreenTestSupport.h"
#include "support/TestVideo.h"
#include "ui/PBAppearance.h"
#include "ui/PBStyledButton.h"

using namespace DosimeterTest;

namespace {

const QString kShownKey = QStringLiteral("Dosimeter_Video_Tutorial_Shown");

class VideoTutorial : public testing::Test {
protected:
    void SetUp() override
    {
        NoiseAlertDelivery::setRegistered(std::make_shared<RecordingDelivery>());
        DosimeterScenes::registerScenes();
        window = std::make_unique<Window>();
        window->setSafeAreaInsets(QMargins(0, 47, 0, 34));
        window->resize(390, 844);
        auto* scene = Storyboard::storyboardWithName(DosimeterScenes::kStoryboard)
                          ->instantiateViewControllerWithIdentifier(DosimeterScenes::kDosimeterScene);
        screen = qobject_cast<DecibelmetrViewController*>(scene);
        ASSERT_TRUE(screen);
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
    }
    void TearDown() override { window.reset(); }

    /// Remote configuration asking for the tutorial at `url` (and, when `cancelable`, with the
    /// close button fading in).
    void configure(const QString& url, bool cancelable = false)
    {
        const QByteArray json = QStringLiteral(R"({"dosimeterVideo": true, "dosimeterViewCancelable": %1,
            "dosimeterTutorialVideoUrl": "%2", "dosimeterTutorialVideoUrlNotch": "%2"})")
                                    .arg(cancelable ? QStringLiteral("true") : QStringLiteral("false"), url)
                                    .toUtf8();
        ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(json));
    }

    VideoTutorialPlayerViewController* tutorial() const
    {
        return qobject_cast<VideoTutorialPlayerViewController*>(screen->presentedViewController());
    }

    std::unique_ptr<Window> window;
    DecibelmetrViewController* screen = nullptr;
};

}  // namespace

TEST_F(VideoTutorial, TheAddressFollowsTheNotch)
{
    EXPECT_EQ(VideoTutorialPlayerViewController::tutorialVideoURLString(),
              QStringLiteral("https://sonarium.app/video/dosimeter-tutorial-tall.mp4"));
    window->setSafeAreaInsets(QMargins(0, 20, 0, 0));
    EXPECT_EQ(VideoTutorialPlayerViewController::tutorialVideoURLString(),
              QStringLiteral("https://sonarium.app/video/dosimeter-tutorial.mp4"));
}

TEST(VideoTutorialProgress, TheClosingReportRoundsDownToTwentyPercentSteps)
{
    const std::pair<int, int> cases[] = {{0, 0}, {19, 0}, {20, 20}, {57, 40}, {99, 80}, {100, 100}};
    for (const auto& [reached, reported] : cases)
        EXPECT_EQ(VideoTutorialPlayerViewController::reportedPercentage(reached), reported) << reached;
}

TEST_F(VideoTutorial, PlaysFromTheServerMarksItselfSeenAndOffersRestartAtTheEnd)
{
    const QByteArray video = TestSupport::makeTestVideo(QStringLiteral("tutorial.mp4"));
    if (video.isEmpty())
        GTEST_SKIP() << "the ffmpeg tool could not make a test video";
    LoopbackHttpServer server([video](const LoopbackHttpServer::Request&) {
        return LoopbackHttpServer::Response{200, video, {{"Content-Type", "video/mp4"}}};
    });
    configure(server.url(QStringLiteral("/tutorial.mp4")).toString());
    ASSERT_TRUE(RemoteFeatureFlags::shouldShowDosimeterVideo());

    screen->showTutorialVideoIfNeeded();
    ASSERT_TRUE(tutorial());
    VideoTutorialPlayerViewController* player = tutorial();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return player->isPlaybackStarted(); }, 30000));
    EXPECT_TRUE(UserDefaults::standard().boolForKey(kShownKey));
    EXPECT_FALSE(RemoteFeatureFlags::shouldShowDosimeterVideo());
    EXPECT_FALSE(player->isTimeoutPending());
    EXPECT_FALSE(player->vVideoLayer()->currentFrame().isNull());
    EXPECT_EQ(ViewTools::alpha(player->btnRestart()), 0.0);
    for (const char* scheme : {PBAppearance::kDefaultSchemeId, PBAppearance::kWhiteSchemeId}) {
        PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(scheme));
        QCoreApplication::processEvents();
        EXPECT_TRUE(window->grab().save(ScreenTestSupport::grabPath(QStringLiteral("tutorial-playing-%1.png").arg(QString::fromLatin1(scheme)))));
    }

    ASSERT_TRUE(TestSupport::waitUntil([&] { return ViewTools::alpha(player->btnRestart()) > 0.99; }, 30000));
    EXPECT_GT(ViewTools::alpha(player->btnClose()), 0.99);
    EXPECT_NEAR(ViewTools::alpha(player->vVideoLayer()), 0.6, 0.01);
    EXPECT_EQ(player->videoPercentage(), 100);
    EXPECT_TRUE(window->grab().save(ScreenTestSupport::grabPath(QStringLiteral("tutorial-finished.png"))));

    player->restartButtonAction();
    EXPECT_EQ(ViewTools::alpha(player->vVideoLayer()), 1.0);
    EXPECT_EQ(player->videoPercentage(), 100) << "seeking back never lowers the progress reached";
    player->closeButtonAction();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !screen->presentedViewController(); }));
    PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(PBAppearance::kDefaultSchemeId));
}

TEST_F(VideoTutorial, AServerThatNeverAnswersNeitherHoldsTheWindowNorKeepsTheTutorialUp)
{
    // Accepts the connection (the kernel does) and never answers a byte.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    configure(QStringLiteral("http://127.0.0.1:%1/stalled.mp4").arg(silent.serverPort()));

    // A heartbeat on the event loop: a blocked main thread shows as a long gap between beats.
    QElapsedTimer sinceBeat;
    qint64 longestGapMs = 0;
    QTimer heartbeat;
    heartbeat.setInterval(50);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        longestGapMs = std::max(longestGapMs, sinceBeat.restart());
    });
    sinceBeat.start();
    heartbeat.start();

    QElapsedTimer shown;
    shown.start();
    screen->showTutorialVideoWithoutChecking();
    QPointer<VideoTutorialPlayerViewController> player = tutorial();
    ASSERT_TRUE(player);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !player || player->isClosed(); }, 30000));
    const qint64 closedAfterMs = shown.elapsed();
    heartbeat.stop();
    // A main thread that waited for the server would stand still for the whole deadline; half
    // of it leaves room for a busy machine.
    constexpr qint64 kBusyMachineMs = VideoTutorialPlayerViewController::kTimeoutMs / 2;
    EXPECT_LT(closedAfterMs, VideoTutorialPlayerViewController::kTimeoutMs + kBusyMachineMs) << "closed by its deadline";
    EXPECT_LT(longestGapMs, kBusyMachineMs) << "the event loop kept running";
    EXPECT_FALSE(UserDefaults::standard().boolForKey(kShownKey));
    EXPECT_TRUE(RemoteFeatureFlags::shouldShowDosimeterVideo()) << "it is offered again";
}

TEST_F(VideoTutorial, OnlyWebAddressesArePlayed)
{
    QTemporaryDir folder;
    const QString local = folder.filePath(QStringLiteral("tutorial.mp4"));
    for (const QString& address : {QUrl::fromLocalFile(local).toString(), QStringLiteral("ftp://127.0.0.1/tutorial.mp4")}) {
        UserDefaults::standard().removeObject(kShownKey);
        configure(address);
        screen->showTutorialVideoWithoutChecking();
        EXPECT_FALSE(screen->presentedViewController()) << address.toStdString();
        EXPECT_TRUE(UserDefaults::standard().boolForKey(kShownKey)) << "an unusable address is not offered again";
    }
}

TEST_F(VideoTutorial, AFailingServerClosesItUnmarked)
{
    LoopbackHttpServer server([](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::Response{404, "missing", {}}; });
    configure(server.url(QStringLiteral("/missing.mp4")).toString());
    screen->showTutorialVideoWithoutChecking();
    QPointer<VideoTutorialPlayerViewController> player = tutorial();
    ASSERT_TRUE(player);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !player || player->isClosed(); }, 30000));
    EXPECT_FALSE(UserDefaults::standard().boolForKey(kShownKey));
}

TEST_F(VideoTutorial, AnUnusableAddressMarksItSeenAndShowsNothing)
{
    configure(QStringLiteral("not an address"));
    screen->showTutorialVideoWithoutChecking();
    EXPECT_FALSE(screen->presentedViewController());
    EXPECT_TRUE(UserDefaults::standard().boolForKey(kShownKey));
}

TEST_F(VideoTutorial, TheCloseButtonFadesInOnlyWhenTheTutorialMayBeCancelled)
{
    const QByteArray video = TestSupport::makeTestVideo(QStringLiteral("tutorial.mp4"));
    if (video.isEmpty())
        GTEST_SKIP() << "the ffmpeg tool could not make a test video";
    LoopbackHttpServer server([video](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::Response{200, video, {}}; });
    configure(server.url(QStringLiteral("/tutorial.mp4")).toString(), true);
    screen->showTutorialVideoWithoutChecking();
    VideoTutorialPlayerViewController* player = tutorial();
    ASSERT_TRUE(player);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return ViewTools::alpha(player->btnClose()) > 0.05; }, 30000));
    EXPECT_LT(ViewTools::alpha(player->btnRestart()), 0.01);
}
