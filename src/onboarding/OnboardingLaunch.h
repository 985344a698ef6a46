#pragma once
#include <memory>

class AppOnboardingRouterDelegate;
class BaseAppOnboardingRouter;

/// Whether a launch walks the user through onboarding, and with which flow. Until the flow has
/// finished once (stored as "onboarding.flowFinished"), every launch runs the late-longread flow
/// (the one that can hold every step: privacy, notification, icon, gauge, use reason,
/// microphone profiles, watch) from the launch splash. A flow cut short by quitting resumes:
/// steps whose answer is already stored are taken out of the queue before it starts (privacy
/// once accepted with the microphone decided, the notification step once skipped or decided,
/// the icon once chosen, the gauge once a style is stored).
/// Main thread only.
namespace OnboardingLaunch {

inline constexpr auto kFlowFinishedKey = "onboarding.flowFinished";

/// The router for this launch with its queue ready, or none when onboarding has finished.
std::shared_ptr<BaseAppOnboardingRouter> routerForLaunch(AppOnboardingRouterDelegate* delegate);
/// Later launches go straight to the main screen.
void markFlowFinished();

}  // namespace OnboardingLaunch
