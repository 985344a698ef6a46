#include <gtest/gtest.h>

#include <QImage>

#include <memory>

#include "onboarding/OnboardingLaunch.h"
#include "platform/animation/LottieAnimation.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/views/Window.h"
#include "spectrumview/snmSpectrum.h"
#include "startup/AppStartup.h"
#include "support/TestSupport.h"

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

TEST(SplashAnimationTest, EveryFrameOfTheSplashAnimationDrawsSomething)
{
    const std::shared_ptr<LottieAnimation> splash = LottieAnimation::named(QStringLiteral("db_splash"));
    ASSERT_TRUE(splash);
    ASSERT_GT(splash->totalFrames(), 1);
    for (int frame = 0; frame < splash->totalFrames(); ++frame)
        EXPECT_GT(drawnPixels(splash->renderFrame(frame, QSize(195, 195))), 0) << "frame " << frame << " is empty";
}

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

}  // namespace
