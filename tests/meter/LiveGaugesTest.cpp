// Every gauge style and the sound-type caption, live from a tone played into the measured input
// through the real capture path.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "services/AppSettingsState.h"
#include "startup/AppStartup.h"
#include "support/AppTestSupport.h"
#include "meter/SoundLevelDataProvidersManager.h"
#include "meter/captions/SoundTypeSoundLevelDataProvider.h"
#include "ui/gauges/ArrowedGaugeView.h"
#include "meter/gauges/ArrowedGaugeViewController.h"
#include "ui/gauges/DefaultCircleGaugeView.h"
#include "meter/gauges/DefaultCircleGaugeViewController.h"
#include "ui/gauges/DividedRoundGaugeView.h"
#include "meter/gauges/RoundGaugeViewController.h"
#include "meter/snmMainViewController.h"
#include "onboarding/OnboardingLaunch.h"
#include "platform/application/Application.h"
#include "platform/audio/AudioSession.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Window.h"
#include "support/PulseTestSink.h"
#include "support/TestSupport.h"
#include "ui/Label.h"
#include "ScriptedSoundClassifier.h"

namespace {

/// Launches the application as a user who has finished onboarding: straight to the main screen.
Window* launchOnboarded()
{
    UserDefaults::standard().setBool(true, QString::fromLatin1(OnboardingLaunch::kFlowFinishedKey));
    UserNotificationCenter::current().setAuthorizationStatus(NotificationAuthorizationStatus::Denied);  // answered in onboarding: the main screen asks nothing
    // The caller owns the returned window; the tests here hold it in a unique_ptr.
    return AppStartup::launch();
}

/// The launched application's main screen, once the splash has handed over and it is active.
snmMainViewController* mainScreenOf(Window& window)
{
    snmMainViewController* screen = nullptr;
    // The result of waitUntil is ignored, so on timeout the last screen found is returned,
    // possibly nullptr, and the callers assert on it.
    TestSupport::waitUntil(
        [&] {
            auto* stack = dynamic_cast<NavigationController*>(window.rootViewController());
            // dynamic_cast yields nullptr while the root is not a NavigationController or its top
            // is another controller, so the poll simply keeps trying.
            screen = stack ? dynamic_cast<snmMainViewController*>(stack->topViewController()) : nullptr;
            return screen != nullptr && Application::shared().isActive();
        });
    return screen;
}

// Parameterised over the main gauge type, which is written to the settings before launch.
class LiveGaugeTest : public ::testing::TestWithParam<qint64> {};

TEST_P(LiveGaugeTest, TheChosenStyleFollowsATone)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    PulseTestSink sink(QStringLiteral("gauges"));
    ASSERT_TRUE(sink.isReady());
    // A looped tone is played into the sink and the sink's monitor is made the preferred input, so
    // the app measures exactly that tone through the capture path.
    ASSERT_TRUE(sink.playLooped(PulseTestSink::sine(1000, 0.05, 441)));
    AudioSession::sharedInstance().setPreferredInput(sink.monitorSourceName());
    // Set before launch so that the launched main screen embeds this style.
    AppSettingsState::currentState().setMainGaugeType(GetParam());

    const std::unique_ptr<Window> window(launchOnboarded());
    snmMainViewController* screen = mainScreenOf(*window);
    ASSERT_NE(screen, nullptr);
    GaugeViewControllerProtocol* gauge = screen->gaugeViewController();

    // What the style draws from the level: the needle, the ring or the arcs move off zero.
    std::function<bool()> moved;
    std::function<int()> level;
    // Each style exposes its drawn level through a different view, so the cast chain picks
    // matching probes. If no cast matches, moved stays empty and the assert below reports the
    // type.
    if (auto* arrowed = dynamic_cast<ArrowedGaugeViewController*>(gauge)) {
        moved = [arrowed] { return arrowed->gaugeView()->percentage() > 0.1; };
        level = [arrowed] { return arrowed->lblCurrent()->text().toInt(); };
    } else if (auto* round = dynamic_cast<RoundGaugeViewController*>(gauge)) {
        moved = [round] { return round->circleLoaderView()->layerNamed(QStringLiteral("lyrForegroundDefault"))->strokeEnd > 0.2; };
        level = [round] { return round->lblCenter()->text().toInt(); };
    } else if (auto* circle = dynamic_cast<DefaultCircleGaugeViewController*>(gauge)) {
        moved = [circle] { return circle->circleLoaderView()->lastUpdatedDb() > 0.2; };
        level = [circle] { return circle->lblCenter()->text().toInt(); };
    }
    ASSERT_TRUE(moved) << "type " << GetParam() << " embeds one of the three styles";
    ASSERT_TRUE(TestSupport::waitUntil(moved));
    // The centre or current label shows the reading as an integer, and a value above 20 shows the
    // tone was measured.
    EXPECT_GT(level(), 20);
}

// The third style is given as a plain qint64 value beside the two named types.
INSTANTIATE_TEST_SUITE_P(Styles, LiveGaugeTest, ::testing::Values(MainGaugeType::Round, MainGaugeType::Arrow, qint64(4)));

TEST(LiveSoundTypeTest, TheClassifierHearsTheToneAndItsLabelBecomesTheCaption)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    PulseTestSink sink(QStringLiteral("soundtype"));
    ASSERT_TRUE(sink.isReady());
    ASSERT_TRUE(sink.playLooped(PulseTestSink::sine(1000, 0.05, 441)));
    AudioSession::sharedInstance().setPreferredInput(sink.monitorSourceName());
    auto classifier = std::make_shared<ScriptedSoundClassifier>();
    // The scripted classifier reports dog_bark with a score of 0.93, and the caption is expected
    // to show it in title form as Dog Bark.
    classifier->script({{QStringLiteral("dog_bark"), 0.93}});
    SoundClassifier::setCurrent(classifier);
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"soundTypeDetectionEnabled": true})"));

    const std::unique_ptr<Window> window(launchOnboarded());
    snmMainViewController* screen = mainScreenOf(*window);
    ASSERT_NE(screen, nullptr);
    // Sound-type detection is selected after launch, so the caption provider switches while the
    // main screen is already live.
    SoundLevelDataProvidersManager::shared().setSoundLevelType(SoundLevelType::soundTypeDetection);

    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->lblMainText()->text() == QLatin1String("Dog Bark"); }))
        << "caption: " << qPrintable(screen->lblMainText()->text());
    const std::vector<double> rms = classifier->windowRms();
    ASSERT_FALSE(rms.empty());
    // The RMS of a sine with amplitude 0.05 is 0.05/√2 ≈ 0.035. Matching it within 0.01 shows the
    // classifier's windows hold the played tone at its level.
    EXPECT_NEAR(rms.back(), 0.05 / std::sqrt(2.0), 0.01) << "the classifier got the tone from the capture path";
}

}  // namespace
