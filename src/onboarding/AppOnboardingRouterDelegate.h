#pragma once

class BaseAppOnboardingRouter;
class ViewController;

/// The screen an onboarding step router reports to: it presents the router's steps and is told
/// when the flow is over. Main thread only.
class AppOnboardingRouterDelegate {
public:
    virtual ~AppOnboardingRouterDelegate() = default;
    virtual void appOnboardingFlowFinished(BaseAppOnboardingRouter* router) = 0;
    virtual void presentViewController(ViewController* screen, BaseAppOnboardingRouter* router, bool animated) = 0;
};
