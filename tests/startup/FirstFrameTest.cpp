#include <gtest/gtest.h>

#include <QImage>
#include <QLocalServer>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

#include "onboarding/OnboardingLaunch.h"
#include "platform/animation/LottieAnimation.h"
#include "platform/audio/AudioSession.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/views/Window.h"
#include "spectrumview/snmSpectrum.h"
#include "startup/AppStartup.h"
#include "support/PulseTestSink.h"
#include "support/TestSupport.h"
#include "ui/ColorPalette.h"
#include "ui/PBAppearance.h"

namespace {

/// Pixels of `image` that are not transparent.
int drawnPixels(const QImage& image)
{
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return drawn;
}

// rlottie 0.1 of Debian 12 plays a keyframe only when it names its end value ("e") and the last
// keyframe of a property carries only its time; otherwise whole stretches of frames come out
// empty. An animation may grow from nothing or fade to nothing at its ends, but draws between.
class ShippedAnimationTest : public testing::TestWithParam<const char*> {};

TEST_P(ShippedAnimationTest, EveryFrameBetweenTheFirstAndTheLastDrawsSomething)
{
    const std::shared_ptr<LottieAnimation> animation = LottieAnimation::named(QString::fromLatin1(GetParam()));
    ASSERT_TRUE(animation);
    ASSERT_GT(animation->totalFrames(), 2);
    for (int frame = 1; frame + 1 < animation->totalFrames(); ++frame)
        EXPECT_GT(drawnPixels(animation->renderFrame(frame, QSize(195, 195))), 0) << "frame " << frame << " is empty";
}

INSTANTIATE_TEST_SUITE_P(Animations, ShippedAnimationTest,
                         testing::Values("db_splash", "db_microphones", "loud_on_watch", "microphone", "modes", "notif",
                                         "prof", "sound_waves", "use_reason_tick"));

TEST(FirstFrameTest, TheLaunchBuildsNoCaptureChainBeforeTheSplashIsOnScreen)
{
    // A returning user: onboarded, the microphone asked for; the window becomes active during
    // the launch and the main screen will measure.
    UserDefaults& store = UserDefaults::standard();
    store.setBool(true, QString::fromLatin1(OnboardingLaunch::kFlowFinishedKey));
    store.setString(QStringLiteral("YES"), QStringLiteral("HAVE_ASKED_RIGHTS_TO_MICROPHONE"));
    UserNotificationCenter::current().setAuthorizationStatus(NotificationAuthorizationStatus::Denied);

    const std::unique_ptr<Window> window(AppStartup::launch());
    EXPECT_EQ(snmSpectrum::existingInstance(), nullptr)
        << "the capture chain (which waits for the audio server) is made after the first frame";
    EXPECT_TRUE(TestSupport::waitUntil([] { return snmSpectrum::existingInstance() != nullptr; }))
        << "and made once the splash is on screen";
}

TEST(FirstFrameTest, TheMainThreadRunsOnWhileAHungAudioServerIsAskedAtLaunch)
{
    // An audio server that takes the connection and never answers, like a hung daemon.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QLocalServer hungServer;
    ASSERT_TRUE(hungServer.listen(folder.filePath(QStringLiteral("native"))));
    PulseServerAddress address(QStringLiteral("unix:") + hungServer.fullServerName());

    UserDefaults& store = UserDefaults::standard();
    store.setBool(true, QString::fromLatin1(OnboardingLaunch::kFlowFinishedKey));
    store.setString(QStringLiteral("YES"), QStringLiteral("HAVE_ASKED_RIGHTS_TO_MICROPHONE"));
    UserNotificationCenter::current().setAuthorizationStatus(NotificationAuthorizationStatus::Denied);

    bool reportedNoInput = false;
    const auto token = NotificationCenter::defaultCenter().addObserver(
        nullptr, AudioSession::InputUnavailableNotification, [&](const Notification&) { reportedNoInput = true; });
    // Counts the turns of the event loop between the activation and its outcome: a wait for the
    // server on the main thread leaves none.
    int turnsWhileActivating = 0;
    QTimer turn;
    turn.setInterval(0);
    QObject::connect(&turn, &QTimer::timeout, [&] {
        if (AudioSession::sharedInstance().isActive() && !reportedNoInput)
            ++turnsWhileActivating;
    });
    turn.start();

    const std::unique_ptr<Window> window(AppStartup::launch());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return reportedNoInput; })) << "the silent server is reported as no input";
    NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_GT(turnsWhileActivating, 0) << "the main thread kept running while the server was asked";
    EXPECT_FALSE(AudioSession::sharedInstance().isServerAvailable());
}

TEST(FirstFrameTest, TheWindowBehindEveryScreenHasTheSchemesBackground)
{
    // Screens cross-fade over the window itself (the reveal of the main screen): what shows
    // through must be the scheme's background, in both schemes, never the toolkit's light grey.
    const std::unique_ptr<Window> window(AppStartup::launch());
    for (const char* scheme : {PBAppearance::kWhiteSchemeId, PBAppearance::kDefaultSchemeId}) {
        PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(scheme));
        SCOPED_TRACE(scheme);
        EXPECT_TRUE(window->autoFillBackground());
        EXPECT_EQ(window->palette().color(QPalette::Window), ColorPalette::defaultBackground().resolved());
    }
}

}  // namespace
