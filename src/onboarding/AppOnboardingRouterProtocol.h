#pragma once
#include <memory>

/// An onboarding router as its step screens see it: a step that is done asks for the next one.
/// Main thread only.
class AppOnboardingRouterProtocol {
public:
    virtual ~AppOnboardingRouterProtocol() = default;
    /// Shows the next step or ends the flow.
    virtual void nextOnboardingStep() = 0;
};

/// A step screen of the onboarding: the router that presented it (held strongly), none when the
/// screen was pushed from elsewhere.
class OnboardingRouterViewControllerProtocol {
public:
    virtual ~OnboardingRouterViewControllerProtocol() = default;
    virtual AppOnboardingRouterProtocol* router() const = 0;
    virtual void setRouter(std::shared_ptr<AppOnboardingRouterProtocol> router) = 0;
};
