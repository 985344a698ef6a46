/*
 * Drives the launch splash, loaded from its storyboard as the window's root, from waiting for the
 * remote configuration to the main screen. The paths tested are the configuration notification
 * arriving, the single-shot no-connection timeout, a failed fetch, a language that does not wait,
 * and a configuration already loaded. Each path ends in mainScreenStarted, which the fixture's
 * QSignalSpy records and waitForMainScreen polls. SetUp marks onboarding finished and denies
 * notifications before components are registered. Other tests cover which presented stacks get the
 * reveal animator, a doubled onboarding-end report, and passing only the latest deep-link parser
 * to the main screen.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimer>

#include <memory>

#include "startup/AppStartup.h"
#include "support/AppTestSupport.h"
#include "platform/device/DeviceProfile.h"
#include "services/RemoteFeatureFlags.h"
#include "services/StoredSettingDefaults.h"
#include "meter/snmMainViewController.h"
#include "onboarding/OnboardingLaunch.h"
#include "onboarding/LottieFakeSplashScreenViewController.h"
#include "platform/animation/LottieAnimationView.h"
#include "platform/application/Application.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Storyboard.h"
#include "platform/views/Window.h"
#include "shell/FeatureScreens.h"
#include "support/TestSupport.h"

namespace {

/// A destination that counts how often a route asked where it leads.
class CountingParser : public snmBaseDeepLinkParser {
public:
    explicit CountingParser(int id) : snmBaseDeepLinkParser(id) {}
    // Counts each routerId read before returning the base value; the count is mutable because
    // routerId is const.
    int routerId() const override
    {
        ++reads;
        return snmBaseDeepLinkParser::routerId();
    }
    mutable int reads = 0;
};

class LaunchSplashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UserDefaults::standard().setString(QStringLiteral("NO"), QStringLiteral("runAtStartup"));
        StoredSettingDefaults::applyAtLaunch(UserDefaults::standard(), DeviceProfile::current());
        // These launches follow a finished onboarding: the splash goes on to the main screen.
        OnboardingLaunch::markFlowFinished();
        UserNotificationCenter::current().setAuthorizationStatus(NotificationAuthorizationStatus::Denied);  // answered in onboarding: the main screen asks nothing
        AppStartup::registerComponents();
    }

    void TearDown() override
    {
        window.reset();
        Localization::setLanguageOverride(QString());
    }

    /// The splash as the window's root, on screen.
    void showSplash()
    {
        window = std::make_unique<Window>();
        window->resize(390, 844);
        splash = static_cast<LottieFakeSplashScreenViewController*>(
            Storyboard::storyboardWithName(QStringLiteral("FakeSplashScreen"))->instantiateViewControllerWithIdentifier(QStringLiteral("animatedSplash")));
        // The spy is attached before the splash becomes root and the application turns active, so
        // an early mainScreenStarted is not missed.
        started = std::make_unique<QSignalSpy>(splash, &BaseSplashScreenViewController::mainScreenStarted);
        window->setRootViewController(splash);
        window->makeKeyAndVisible();
        Application::shared().transitionTo(ApplicationState::Active);
        // Each test starts only once the splash reports its start logic done, so the observer and
        // timer checks see a settled state.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return splash->initLogicExecuted(); }));
    }

    bool waitForMainScreen()
    {
        return TestSupport::waitUntil([&] { return !started->isEmpty(); });
    }

    // One observer of the configuration notification means the splash is waiting; zero means it
    // never waited or has stopped.
    static int configObservers() { return NotificationCenter::defaultCenter().observerCount(QString::fromLatin1(kDidGetFirebaseConfig)); }

    std::unique_ptr<Window> window;
    QPointer<LottieFakeSplashScreenViewController> splash;
    std::unique_ptr<QSignalSpy> started;
};

namespace {
/// A main screen of another class than the meter's: the splash knows the main screen by what it
/// is, not by a class name.
class RevealedMainScreen : public ViewController, public MainScreen {};
}  // namespace

TEST(LaunchSplashReveal, IsForAStackWhoseTopIsTheMainScreenAndNoOther)
{
    LottieFakeSplashScreenViewController splash;
    // RevealedMainScreen is a MainScreen but not the meter's class, so a match here rests on the
    // MainScreen base alone.
    NavigationController mainStack(new RevealedMainScreen);
    NavigationController otherStack(new ViewController);
    EXPECT_NE(splash.animationControllerForPresentedController(&mainStack), nullptr);
    EXPECT_EQ(splash.animationControllerForPresentedController(&otherStack), nullptr);
    // A plain screen parented to the splash is not a navigation stack and gets no animator.
    EXPECT_EQ(splash.animationControllerForPresentedController(new ViewController(&splash)), nullptr) << "no stack at all";
}

TEST_F(LaunchSplashTest, WaitsForTheRemoteConfigurationAndGoesOnWhenItArrives)
{
    showSplash();
    // Waiting shows as one observer, a single-shot timer of kNoConnectionTimeoutMs and an
    // unhandled flag.
    EXPECT_EQ(configObservers(), 1);
    ASSERT_NE(splash->noConnectionTimer(), nullptr);
    EXPECT_TRUE(splash->noConnectionTimer()->isSingleShot());
    EXPECT_EQ(splash->noConnectionTimer()->interval(), BaseSplashScreenViewController::kNoConnectionTimeoutMs);
    EXPECT_FALSE(splash->firebaseConfigHandled());

    NotificationCenter::defaultCenter().post(QString::fromLatin1(kDidGetFirebaseConfig));
    // The post is handled at once, with no event-loop turn: the flag is set and the timer released
    // before the next check.
    EXPECT_TRUE(splash->firebaseConfigHandled());
    EXPECT_EQ(splash->noConnectionTimer(), nullptr) << "going on stops the no-connection timer";
    ASSERT_TRUE(waitForMainScreen());
}

TEST_F(LaunchSplashTest, NoConnectionTimerLetsTheLaunchGoOnWithoutConfiguration)
{
    showSplash();
    splash->didFailToGetFibConfig();  // what the 4.0 s timer does
    EXPECT_EQ(configObservers(), 0) << "a late configuration is ignored";
    EXPECT_TRUE(splash->firebaseConfigHandled());
    ASSERT_TRUE(waitForMainScreen());
}

TEST_F(LaunchSplashTest, AFetchThatFailsWhileTheSplashWaitsEndsTheWaitAtOnce)
{
    showSplash();
    ASSERT_EQ(configObservers(), 1);
    ASSERT_FALSE(RemoteFeatureFlags::firebaseConfigLoaded());
    ASSERT_NE(splash->noConnectionTimer(), nullptr);
    splash->noConnectionTimer()->stop();  // only the failed fetch can end the wait now
    // No remote-configuration address is stored: this fetch fails, and nothing will arrive.
    RemoteFeatureFlags::updateVariablesFromServer();
    // The failed fetch alone ends the wait here, and it removes the observer just as the timeout
    // does.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return splash->firebaseConfigHandled(); }))
        << "the splash goes on when the fetch fails";
    EXPECT_EQ(configObservers(), 0);
    ASSERT_TRUE(waitForMainScreen());
}

TEST_F(LaunchSplashTest, ChineseLocalisationDoesNotWait)
{
    Localization::setLanguageOverride(QStringLiteral("zh-CN"));
    // With the zh-CN override the splash does not wait, so it registers no observer, though it
    // still arms the timer.
    ASSERT_FALSE(RemoteFeatureFlags::shouldWaitForFirebase());
    showSplash();
    EXPECT_EQ(configObservers(), 0);
    ASSERT_NE(splash->noConnectionTimer(), nullptr);
    splash->noConnectionTimer()->stop();  // only the short continue delay is left to go on
    ASSERT_TRUE(TestSupport::waitUntil([&] { return splash->firebaseConfigHandled(); }));
    ASSERT_TRUE(waitForMainScreen());
}

TEST_F(LaunchSplashTest, ConfigurationAlreadyLoadedGoesOnWithoutObserving)
{
    // The configuration is applied before the splash exists, so the splash finds it loaded and
    // does not observe.
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"mainCount": 5})"));
    ASSERT_TRUE(RemoteFeatureFlags::firebaseConfigLoaded());
    showSplash();
    EXPECT_EQ(configObservers(), 0);
    ASSERT_NE(splash->noConnectionTimer(), nullptr) << "the timer is armed as well";
    splash->noConnectionTimer()->stop();  // only the short continue delay is left to go on
    ASSERT_TRUE(TestSupport::waitUntil([&] { return splash->firebaseConfigHandled(); }));
    EXPECT_EQ(splash->noConnectionTimer(), nullptr);
}

TEST_F(LaunchSplashTest, MissingAnimationStillLeadsToTheMainScreen)
{
    showSplash();
    // With no animation to play, the timeout path alone must still reach the main screen.
    splash->animationView()->setAnimation(nullptr);
    splash->didFailToGetFibConfig();
    ASSERT_TRUE(waitForMainScreen());
}

TEST_F(LaunchSplashTest, AFlowEndReportedTwiceBringsOneMainScreenAndOnboardingEndsOnceItIsShown)
{
    const QString finishedKey = QString::fromLatin1(OnboardingLaunch::kFlowFinishedKey);
    // The flag starts false so the test can see when the splash sets it: only after the main
    // screen's stack is the window root.
    UserDefaults::standard().setBool(false, finishedKey);
    showSplash();
    splash->appOnboardingFlowFinished(nullptr);
    splash->appOnboardingFlowFinished(nullptr);
    EXPECT_FALSE(UserDefaults::standard().boolForKey(finishedKey)) << "not before the main screen is seen";
    ASSERT_TRUE(waitForMainScreen());
    // The first argument of the first emission is the main screen's stack, which then replaces the
    // splash as root.
    ViewController* navigation = started->first().first().value<ViewController*>();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return window->rootViewController() == navigation; }));
    EXPECT_TRUE(UserDefaults::standard().boolForKey(finishedKey));
    EXPECT_EQ(started->size(), 1);
    int mainScreens = 0;
    // Counts stacks under the window whose top is the meter main screen; the two reports must
    // still yield only one.
    for (auto* stack : window->findChildren<NavigationController*>())
        mainScreens += dynamic_cast<snmMainViewController*>(stack->topViewController()) ? 1 : 0;
    EXPECT_EQ(mainScreens, 1) << "no second main screen waits or leaks";
}

TEST_F(LaunchSplashTest, HandsTheMainScreenTheLatestDestinationOnceAndBecomesItsRoot)
{
    showSplash();
    auto first = std::make_shared<CountingParser>(2);
    auto latest = std::make_shared<CountingParser>(7);
    splash->setDeepLinkParser(first);
    // The second parser replaces the first, so only latest should ever be read.
    splash->setDeepLinkParser(latest);
    splash->didFailToGetFibConfig();
    ASSERT_TRUE(waitForMainScreen());
    // Once the main screen starts, the splash keeps no parser.
    EXPECT_EQ(splash->deepLinkParser(), nullptr);

    ViewController* navigation = started->first().first().value<ViewController*>();
    ASSERT_NE(navigation, nullptr);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return window->rootViewController() == navigation; }));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return latest->reads > 0; })) << "the main screen runs the route once it is shown";
    // After the first read, 300 ms more give a repeated read time to show; latest is read exactly
    // once and first never.
    TestSupport::spin(300);
    EXPECT_EQ(latest->reads, 1);
    EXPECT_EQ(first->reads, 0);
    auto* stack = dynamic_cast<NavigationController*>(navigation);
    ASSERT_NE(stack, nullptr);
    EXPECT_NE(dynamic_cast<snmMainViewController*>(stack->topViewController()), nullptr);
}

}  // namespace
