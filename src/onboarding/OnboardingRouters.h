#pragma once
#include <memory>

#include "onboarding/BaseAppOnboardingRouter.h"
#include "shell/FeatureScreens.h"

/// Storyboards and scene identifiers of the onboarding steps. The gauge and icon choosers are
/// opened by others too, so their names are the feature-screen table's.
namespace OnboardingSceneNames {
inline constexpr auto kOnboardingSteps = FeatureScreens::kGaugeChooser.storyboard;
inline constexpr auto kNewOnboarding = "NewOnboarding";
inline constexpr auto kProfilesOnboarding = "ProfilesOnboarding";

inline constexpr auto kPrivacyPolicy = "privacyPolicyVC";
inline constexpr auto kWelcome = "welcomeVC";
inline constexpr auto kAppHasTwoModes = "appHasTwoModesVC";
inline constexpr auto kRequestMicrophonePermission = "requestMicrophonePermission";
inline constexpr auto kRequestNotificationPermission = "requestNotificationPermission";
inline constexpr auto kWhyYouNeedApp = "whyYouNeedApp";
inline constexpr auto kBlogPostsTableView = "blogPostsTableView";
inline constexpr auto kPlacebo = "placeboViewController";
inline constexpr auto kSelectAppIcon = FeatureScreens::kAppIconChooser.identifier;
inline constexpr auto kSelectNewYearIcon = "selectNewYearIconViewController";
inline constexpr auto kSelectGauge = FeatureScreens::kGaugeChooser.identifier;
inline constexpr auto kLoudOnWatch = "loudOnWatchVC";
inline constexpr auto kLoudOnWatchExplain = "loudOnWatchExplainVC";
inline constexpr auto kProfilesInitial = "profilesOnboardingInitial";
inline constexpr auto kProfilesHeadphones = "profilesOnboardingHeadphones";
inline constexpr auto kProfilesAirpods = "profilesOnboardingAirpods";
inline constexpr auto kProfilesOther = "profilesOnboardingOther";
}  // namespace OnboardingSceneNames

/// The routers' queues. Each reads the remote switches and stored flags when its queue is
/// built; "a [b]" below means b only under its switch.
///
/// - PrivacyPolicyAppOnboardingRouter: privacy, [use reason [topics]], [placebo], [mic steps],
///   [icon], [gauge]
/// - EarlyLongreadAppOnboardingRouter: privacy, [notification], [use reason [topics]], [placebo],
///   [mic steps], [icon], [gauge]
/// - LateLongreadAppOnboardingRouter: privacy, [notification], [icon], [gauge],
///   [use reason [topics]], [placebo], [mic steps], [watch steps]
/// - ShortAppOnboardingRouter: privacy, [watch steps]
/// - AfterOnboardingRouter: [icon], [gauge]
/// - MicProfilesOnboardingRouter ("ProfilesOnboarding"): [initial], headphones, airpods, other
/// - LoudOnWatchRouter: watch
///
/// The mic steps are borrowed from a MicProfilesOnboardingRouter at most once per installation
/// ("onboarding.micProfilesOnboardingShown" is set when they are queued); the watch steps from a
/// LoudOnWatchRouter until the watch step has stored that it was shown.
/// Main thread only.

/// The four complete flows share the use reason and act as delegates of the routers they borrow
/// steps from.
class CompleteAppOnboardingRouter : public BaseAppOnboardingRouter,
                                    public AppOnboardingWithUseReason,
                                    public AppOnboardingRouterDelegate {
public:
    int appUseReason() const override { return appUseReason_; }
    void setAppUseReason(int reason) override { appUseReason_ = reason; }

    // AppOnboardingRouterDelegate: a borrowed router's end continues this flow.
    void appOnboardingFlowFinished(BaseAppOnboardingRouter* router) override;
    void presentViewController(ViewController* screen, BaseAppOnboardingRouter* router, bool animated) override;

    std::shared_ptr<AnimatedTransitioning> transitionAnimator() const { return transitionAnimator_; }

protected:
    /// The microphone-profile steps, when their switches allow and they were never queued.
    void appendMicSteps();
    /// The watch steps, until the watch step has been shown.
    void appendWatchSteps();
    /// Use reason (and the article topics) under their switches.
    void appendUseReasonSteps();
    void appendIconAndGaugeSteps();
    void appendNotificationStep();
    /// A fade for screens of type Faded, a slide for the others; kept.
    template <class Faded>
    std::shared_ptr<AnimatedTransitioning> fadeOrSlide(ViewController* presented);

    std::shared_ptr<AnimatedTransitioning> transitionAnimator_;

private:
    int appUseReason_ = 4;
};

class PrivacyPolicyAppOnboardingRouter : public CompleteAppOnboardingRouter {
public:
    void setupOnboardingQueue() override;
    std::shared_ptr<AnimatedTransitioning> animationControllerForPresentedController(ViewController* presented,
                                                                                     ViewController* presenting,
                                                                                     ViewController* source) override;
};

class EarlyLongreadAppOnboardingRouter : public CompleteAppOnboardingRouter {
public:
    void setupOnboardingQueue() override;
    std::shared_ptr<AnimatedTransitioning> animationControllerForPresentedController(ViewController* presented,
                                                                                     ViewController* presenting,
                                                                                     ViewController* source) override;
};

class LateLongreadAppOnboardingRouter : public CompleteAppOnboardingRouter {
public:
    void setupOnboardingQueue() override;
    std::shared_ptr<AnimatedTransitioning> animationControllerForPresentedController(ViewController* presented,
                                                                                     ViewController* presenting,
                                                                                     ViewController* source) override;
};

class ShortAppOnboardingRouter : public CompleteAppOnboardingRouter {
public:
    void setupOnboardingQueue() override;
    std::shared_ptr<AnimatedTransitioning> animationControllerForPresentedController(ViewController* presented,
                                                                                     ViewController* presenting,
                                                                                     ViewController* source) override;
};

class AfterOnboardingRouter : public BaseAppOnboardingRouter {
public:
    AfterOnboardingRouter();
    void setupOnboardingQueue() override;
    std::shared_ptr<AnimatedTransitioning> animationControllerForPresentedController(ViewController*, ViewController*,
                                                                                     ViewController*) override
    {
        return transitionAnimator_;
    }

private:
    std::shared_ptr<AnimatedTransitioning> transitionAnimator_;
};

class MicProfilesOnboardingRouter : public BaseAppOnboardingRouter {
public:
    void setupOnboardingQueue() override;
    bool canBeInterrupted() const override { return true; }
    std::shared_ptr<AnimatedTransitioning> animationControllerForPresentedController(ViewController* presented,
                                                                                     ViewController* presenting,
                                                                                     ViewController* source) override;

private:
    std::shared_ptr<AnimatedTransitioning> animator_;
};

class LoudOnWatchRouter : public BaseAppOnboardingRouter, public AppOnboardingRouterDelegate {
public:
    void setupOnboardingQueue() override;
    std::shared_ptr<AnimatedTransitioning> animationControllerForPresentedController(ViewController* presented,
                                                                                     ViewController* presenting,
                                                                                     ViewController* source) override;
    void appOnboardingFlowFinished(BaseAppOnboardingRouter*) override { nextOnboardingStep(); }
    void presentViewController(ViewController* screen, BaseAppOnboardingRouter* router, bool animated) override;
};
