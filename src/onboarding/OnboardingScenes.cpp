/*
 * Registers a factory for each onboarding scene, keyed by storyboard name and scene identifier, so
 * steps queued by those names can be built. It also adds two modal segues and puts the launch
 * splash in the feature-screen table. Each factory returns a new controller per call. Call this
 * before any router instantiates a queued step.
 */
#include "onboarding/OnboardingScenes.h"

#include "onboarding/AppHasTwoModesViewController.h"
#include "onboarding/BlogPostTopicsViewController.h"
#include "onboarding/ChooseAppIconViewController.h"
#include "onboarding/ChooseGaugeStyleViewController.h"
#include "onboarding/LottieFakeSplashScreenViewController.h"
#include "onboarding/LoudOnWatchViewController.h"
#include "onboarding/OnboardingRouters.h"
#include "onboarding/PlaceboViewController.h"
#include "onboarding/PrivacyPolicyViewController.h"
#include "onboarding/ProfilesOnboardingViewControllers.h"
#include "onboarding/RequestMicrophoneAccessViewController.h"
#include "onboarding/RequestNotificationAccessViewController.h"
#include "onboarding/WelcomeScreenViewController.h"
#include "onboarding/WhyYouNeedAppViewController.h"
#include "platform/views/Storyboard.h"
#include "shell/FeatureScreens.h"

namespace {

// Converts both Latin-1 names and moves the factory into the storyboard registry.
void registerOnboardingScene(const char* storyboard, const char* identifier, Storyboard::SceneFactory factory)
{
    Storyboard::registerScene(QString::fromLatin1(storyboard), QString::fromLatin1(identifier), std::move(factory));
}

}  // namespace

void OnboardingScenes::registerScenes()
{
    using namespace OnboardingSceneNames;
    // The launch splash is registered through the feature-screen table, not under an onboarding
    // storyboard name.
    FeatureScreens::registerScene(FeatureScreens::kLaunchSplash, [] { return new LottieFakeSplashScreenViewController(); });

    // Each identifier must be registered under the same storyboard the routers queue it with. For
    // example, privacy is queued on kOnboardingSteps, so it is registered there.
    registerOnboardingScene(kOnboardingSteps, kPrivacyPolicy, [] { return new PrivacyPolicyViewController(); });
    registerOnboardingScene(kOnboardingSteps, kWhyYouNeedApp, [] { return new WhyYouNeedAppViewController(); });
    registerOnboardingScene(kOnboardingSteps, kBlogPostsTableView, [] { return new BlogPostTopicsViewController(); });
    registerOnboardingScene(kOnboardingSteps, kPlacebo, [] { return new PlaceboViewController(); });
    registerOnboardingScene(kOnboardingSteps, kWelcome, [] { return new WelcomeScreenViewController(); });
    // The welcome screen's go-next segue opens the use-reason scene modally on the same
    // storyboard.
    Storyboard::registerSegue(QString::fromLatin1(kOnboardingSteps), QString::fromLatin1(kWelcome),
                              QString::fromLatin1(WelcomeScreenViewController::kGoNextSegue),
                              QString::fromLatin1(kWhyYouNeedApp), SegueKind::Modal);
    registerOnboardingScene(kOnboardingSteps, kAppHasTwoModes, [] { return new AppHasTwoModesViewController(); });
    // The gauge and icon identifiers come from the feature-screen table, so other openers reach
    // these same factories.
    registerOnboardingScene(kOnboardingSteps, kSelectGauge, [] { return new ChooseGaugeStyleViewController(); });
    registerOnboardingScene(kOnboardingSteps, kSelectAppIcon, [] { return new ChooseAppIconViewController(); });
    registerOnboardingScene(kOnboardingSteps, kSelectNewYearIcon, [] { return new ChooseNewYearIconViewController(); });
    // Both watch scenes are registered, but the routers queue only the first; the explaining scene
    // is reached when the watch step queues it.
    registerOnboardingScene(kOnboardingSteps, kLoudOnWatch, [] { return new LoudOnWatchViewController(); });
    registerOnboardingScene(kOnboardingSteps, kLoudOnWatchExplain, [] { return new LoudOnWatchExplainViewController(); });

    // Notification and microphone live on NewOnboarding, the storyboard appendNotificationStep
    // queues the notification step under.
    registerOnboardingScene(kNewOnboarding, kRequestNotificationPermission,
                            [] { return new RequestNotificationAccessViewController(); });
    registerOnboardingScene(kNewOnboarding, kRequestMicrophonePermission,
                            [] { return new RequestMicrophoneAccessViewController(); });
    // The microphone screen's notification segue opens the notification scene modally.
    Storyboard::registerSegue(QString::fromLatin1(kNewOnboarding), QString::fromLatin1(kRequestMicrophonePermission),
                              QString::fromLatin1(RequestMicrophoneAccessViewController::kNotificationSegue),
                              QString::fromLatin1(kRequestNotificationPermission), SegueKind::Modal);

    registerOnboardingScene(kProfilesOnboarding, kProfilesInitial, [] { return new ProfilesOnboardingInitialViewController(); });
    registerOnboardingScene(kProfilesOnboarding, kProfilesHeadphones,
                            [] { return new ProfilesOnboardingHeadphonesViewController(); });
    // Airpods and other share one base class and differ only by title key, description key and
    // image name.
    registerOnboardingScene(kProfilesOnboarding, kProfilesAirpods, [] {
        return new ProfilesOnboardingBaseViewController(QStringLiteral("profiles_onboarding.airpods.title"),
                                                        QStringLiteral("profiles_onboarding.airpods.description"),
                                                        QStringLiteral("airpodsProLogo"));
    });
    registerOnboardingScene(kProfilesOnboarding, kProfilesOther, [] {
        return new ProfilesOnboardingBaseViewController(QStringLiteral("profiles_onboarding.other.title"),
                                                        QStringLiteral("profiles_onboarding.other.description"),
                                                        QStringLiteral("wiredMicLogo"));
    });
}
