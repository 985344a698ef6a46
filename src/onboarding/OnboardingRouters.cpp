/*
 * Builds the step queues of the onboarding routers and picks their transition animations. Each
 * setupOnboardingQueue clears the queue and then appends storyboard and scene pairs, most of them
 * gated by remote flags read at that moment. Complete flows share helper appenders and can splice
 * in entries copied from a MicProfilesOnboardingRouter or LoudOnWatchRouter queue. The animator
 * getters store the animator they create in a member, so the router keeps a reference after
 * returning it.
 */
#include "onboarding/OnboardingRouters.h"

#include "services/Constants.h"
#include "services/RemoteFeatureFlags.h"
#include "onboarding/PrivacyPolicyViewController.h"
#include "onboarding/ProfilesOnboardingViewControllers.h"
#include "onboarding/ProfilesOnbordingAnimators.h"
#include "onboarding/WhyYouNeedAppViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "ui/FadeInAnimator.h"
#include "ui/SimpleSlideAnimator.h"

namespace {
// Only wraps a Latin-1 constant in a QString. It is used for both storyboard and scene names.
QString onboardingStoryboardName(const char* name) { return QString::fromLatin1(name); }
}  // namespace

// --- Complete flows ------------------------------------------------------------------------------

void CompleteAppOnboardingRouter::appOnboardingFlowFinished(BaseAppOnboardingRouter*)
{
    // The argument is ignored, so any router reporting to this delegate advances this flow to its
    // own next step.
    nextOnboardingStep();
}

void CompleteAppOnboardingRouter::presentViewController(ViewController* screen, BaseAppOnboardingRouter*, bool animated)
{
    // Presents on top of the last screen this router knows. When there is none, the screen is not
    // presented.
    if (ViewController* last = lastKnownViewController())
        last->presentViewController(screen, animated);
}

void CompleteAppOnboardingRouter::appendMicSteps()
{
    UserDefaults& defaults = UserDefaults::standard();
    const QString shownKey = QString::fromLatin1(Constants::UserDefaults::micProfilesOnboardingShown);
    // Returns early when the steps were already queued once or when either profiles switch is off.
    if (defaults.boolForKey(shownKey) || !RemoteFeatureFlags::shouldShowProfilesOnboardingInsideMainOnboarding()
        || !RemoteFeatureFlags::micProfilesLogicEnabled())
        return;
    // The flag is set when the steps are queued, not when they are shown, so a flow abandoned
    // before reaching them never queues them again.
    defaults.setBool(true, shownKey);
    // The profiles router only supplies entries, which are copied by storyboard and identifier.
    // Their order is kept: initial when switched on, then headphones, airpods and other.
    const auto profiles = initiateOnboardingForControllerDelegate<MicProfilesOnboardingRouter>(this);
    for (const OnboardingStepEntry& entry : profiles->viewControllersQueue())
        appendStep(entry.storyboard, entry.identifier);
}

void CompleteAppOnboardingRouter::appendWatchSteps()
{
    // Nothing here stores a flag, so these steps are queued on every build until the watch step
    // itself records that it was shown.
    if (!RemoteFeatureFlags::shouldShowLoudOnWatchOnboardingInMainOnboarding()
        || UserDefaults::standard().boolForKey(QString::fromLatin1(Constants::UserDefaults::loudOnWatchOnboardingShown)))
        return;
    // This router lives on the stack only to build its queue, and only its entries outlive the
    // call. The explaining step is not among them.
    LoudOnWatchRouter watch;
    watch.setupOnboardingQueue();
    for (const OnboardingStepEntry& entry : watch.viewControllersQueue())
        appendStep(entry.storyboard, entry.identifier);
}

void CompleteAppOnboardingRouter::appendUseReasonSteps()
{
    // The topics step depends on the use-reason step: with the segmentation switch off, neither is
    // queued, whatever the blog-post switch says.
    if (!RemoteFeatureFlags::shouldShowSegmentationViewForScrollableOnboarding())
        return;
    appendStep(onboardingStoryboardName(OnboardingSceneNames::kOnboardingSteps), onboardingStoryboardName(OnboardingSceneNames::kWhyYouNeedApp));
    if (RemoteFeatureFlags::shouldShowBlogPostSegmentation())
        appendStep(onboardingStoryboardName(OnboardingSceneNames::kOnboardingSteps), onboardingStoryboardName(OnboardingSceneNames::kBlogPostsTableView));
}

void CompleteAppOnboardingRouter::appendIconAndGaugeSteps()
{
    // Icon comes before gauge when both switches are on.
    if (RemoteFeatureFlags::onboardingFlowShouldShowIconsSelector())
        appendStep(onboardingStoryboardName(OnboardingSceneNames::kOnboardingSteps), onboardingStoryboardName(OnboardingSceneNames::kSelectAppIcon));
    if (RemoteFeatureFlags::onboardingFlowShouldShowGaugesSelector())
        appendStep(onboardingStoryboardName(OnboardingSceneNames::kOnboardingSteps), onboardingStoryboardName(OnboardingSceneNames::kSelectGauge));
}

void CompleteAppOnboardingRouter::appendNotificationStep()
{
    // Unlike most steps, the notification scene lives on the NewOnboarding storyboard.
    if (RemoteFeatureFlags::pushNotificationOnboardingViewShouldBeShown())
        appendStep(onboardingStoryboardName(OnboardingSceneNames::kNewOnboarding), onboardingStoryboardName(OnboardingSceneNames::kRequestNotificationPermission));
}

template <class Faded>
std::shared_ptr<AnimatedTransitioning> CompleteAppOnboardingRouter::fadeOrSlide(ViewController* presented)
{
    // Chooses by the runtime type of the presented screen. For example, with Faded =
    // PrivacyPolicyViewController the privacy screen fades in and every other step slides. Each
    // call replaces the animator held in transitionAnimator_.
    if (dynamic_cast<Faded*>(presented))
        transitionAnimator_ = std::make_shared<FadeInAnimator>();
    else
        transitionAnimator_ = std::make_shared<SimpleSlideAnimator>();
    return transitionAnimator_;
}

void PrivacyPolicyAppOnboardingRouter::setupOnboardingQueue()
{
    // Clearing first makes a repeated call rebuild the queue instead of appending duplicates.
    setViewControllersQueue({});
    appendStep(onboardingStoryboardName(OnboardingSceneNames::kOnboardingSteps), onboardingStoryboardName(OnboardingSceneNames::kPrivacyPolicy));
    appendUseReasonSteps();
    if (RemoteFeatureFlags::shouldShowPlaceboScreen())
        appendStep(onboardingStoryboardName(OnboardingSceneNames::kOnboardingSteps), onboardingStoryboardName(OnboardingSceneNames::kPlacebo));
    appendMicSteps();
    appendIconAndGaugeSteps();
}

std::shared_ptr<AnimatedTransitioning> PrivacyPolicyAppOnboardingRouter::animationControllerForPresentedController(
    ViewController* presented, ViewController*, ViewController*)
{
    // In this flow the use-reason screen fades in and every other step, privacy included, slides.
    return fadeOrSlide<WhyYouNeedAppViewController>(presented);
}

void EarlyLongreadAppOnboardingRouter::setupOnboardingQueue()
{
    setViewControllersQueue({});
    appendStep(onboardingStoryboardName(OnboardingSceneNames::kOnboardingSteps), onboardingStoryboardName(OnboardingSceneNames::kPrivacyPolicy));
    appendNotificationStep();
    appendUseReasonSteps();
    if (RemoteFeatureFlags::shouldShowPlaceboScreen())
        appendStep(onboardingStoryboardName(OnboardingSceneNames::kOnboardingSteps), onboardingStoryboardName(OnboardingSceneNames::kPlacebo));
    appendMicSteps();
    appendIconAndGaugeSteps();
}

std::shared_ptr<AnimatedTransitioning> EarlyLongreadAppOnboardingRouter::animationControllerForPresentedController(
    ViewController* presented, ViewController*, ViewController*)
{
    return fadeOrSlide<PrivacyPolicyViewController>(presented);
}

void LateLongreadAppOnboardingRouter::setupOnboardingQueue()
{
    setViewControllersQueue({});
    // Unlike the other complete flows, icon and gauge follow notification here, before use reason,
    // and the watch steps close the flow.
    appendStep(onboardingStoryboardName(OnboardingSceneNames::kOnboardingSteps), onboardingStoryboardName(OnboardingSceneNames::kPrivacyPolicy));
    appendNotificationStep();
    appendIconAndGaugeSteps();
    appendUseReasonSteps();
    if (RemoteFeatureFlags::shouldShowPlaceboScreen())
        appendStep(onboardingStoryboardName(OnboardingSceneNames::kOnboardingSteps), onboardingStoryboardName(OnboardingSceneNames::kPlacebo));
    appendMicSteps();
    appendWatchSteps();
}

std::shared_ptr<AnimatedTransitioning> LateLongreadAppOnboardingRouter::animationControllerForPresentedController(
    ViewController* presented, ViewController*, ViewController*)
{
    return fadeOrSlide<PrivacyPolicyViewController>(presented);
}

void ShortAppOnboardingRouter::setupOnboardingQueue()
{
    setViewControllersQueue({});
    // Privacy is queued unconditionally, and watch is the only optional addition.
    appendStep(onboardingStoryboardName(OnboardingSceneNames::kOnboardingSteps), onboardingStoryboardName(OnboardingSceneNames::kPrivacyPolicy));
    appendWatchSteps();
}

std::shared_ptr<AnimatedTransitioning> ShortAppOnboardingRouter::animationControllerForPresentedController(
    ViewController* presented, ViewController*, ViewController*)
{
    return fadeOrSlide<WhyYouNeedAppViewController>(presented);
}

// --- Partial flows -------------------------------------------------------------------------------

AfterOnboardingRouter::AfterOnboardingRouter() : transitionAnimator_(std::make_shared<SimpleSlideAnimator>()) {}

void AfterOnboardingRouter::setupOnboardingQueue()
{
    // Same icon-then-gauge gating as appendIconAndGaugeSteps. This router does not derive from the
    // complete flows, so it repeats the checks.
    setViewControllersQueue({});
    if (RemoteFeatureFlags::onboardingFlowShouldShowIconsSelector())
        appendStep(onboardingStoryboardName(OnboardingSceneNames::kOnboardingSteps), onboardingStoryboardName(OnboardingSceneNames::kSelectAppIcon));
    if (RemoteFeatureFlags::onboardingFlowShouldShowGaugesSelector())
        appendStep(onboardingStoryboardName(OnboardingSceneNames::kOnboardingSteps), onboardingStoryboardName(OnboardingSceneNames::kSelectGauge));
}

void MicProfilesOnboardingRouter::setupOnboardingQueue()
{
    setViewControllersQueue({});
    const QString storyboard = onboardingStoryboardName(OnboardingSceneNames::kProfilesOnboarding);
    // Only the initial screen is optional; the other three are always queued.
    if (RemoteFeatureFlags::shouldShowProfilesOnboardingInitView())
        appendStep(storyboard, onboardingStoryboardName(OnboardingSceneNames::kProfilesInitial));
    appendStep(storyboard, onboardingStoryboardName(OnboardingSceneNames::kProfilesHeadphones));
    appendStep(storyboard, onboardingStoryboardName(OnboardingSceneNames::kProfilesAirpods));
    appendStep(storyboard, onboardingStoryboardName(OnboardingSceneNames::kProfilesOther));
}

std::shared_ptr<AnimatedTransitioning> MicProfilesOnboardingRouter::animationControllerForPresentedController(
    ViewController* presented, ViewController* presenting, ViewController*)
{
    // The profiles animator is used only from the initial profiles screen to a screen implementing
    // the profiles protocol. Any other pair fades.
    if (dynamic_cast<ProfilesOnboardingInitialViewController*>(presenting)
        && dynamic_cast<ProfilesOnboardingViewControllerProtocol*>(presented))
        animator_ = std::make_shared<ProfilesOnbordingAnimator>();
    else
        animator_ = std::make_shared<FadeInAnimator>();
    return animator_;
}

void LoudOnWatchRouter::setupOnboardingQueue()
{
    setViewControllersQueue({});
    // A single-entry queue; the explaining step is not added here.
    appendStep(onboardingStoryboardName(OnboardingSceneNames::kOnboardingSteps), onboardingStoryboardName(OnboardingSceneNames::kLoudOnWatch));
}

std::shared_ptr<AnimatedTransitioning> LoudOnWatchRouter::animationControllerForPresentedController(ViewController*,
                                                                                                    ViewController*,
                                                                                                    ViewController*)
{
    // A fresh fade on each call, not stored in a member as in the other routers.
    return std::make_shared<FadeInAnimator>();
}

void LoudOnWatchRouter::presentViewController(ViewController* screen, BaseAppOnboardingRouter*, bool animated)
{
    // Same as the complete flows: nothing is presented without a known last screen.
    if (ViewController* last = lastKnownViewController())
        last->presentViewController(screen, animated);
}
