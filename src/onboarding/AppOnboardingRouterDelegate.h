#pragma once
#include <memory>

class BaseAppOnboardingRouter;
class ViewController;

/// The owner of an onboarding flow: it presents the router's first step and is told when the
/// flow is over. A router holds its delegate weakly: the liveness token below expires when the
/// delegate is destroyed. Main thread only.
class AppOnboardingRouterDelegate {
public:
    virtual ~AppOnboardingRouterDelegate() = default;
    virtual void appOnboardingFlowFinished(BaseAppOnboardingRouter* router) = 0;
    virtual void presentViewController(ViewController* screen, BaseAppOnboardingRouter* router, bool animated) = 0;

    /// Expires with this object; routers keep a weak copy.
    std::weak_ptr<void> routerDelegateLiveness() const { return liveness_; }

private:
    std::shared_ptr<void> liveness_ = std::make_shared<char>();
};
