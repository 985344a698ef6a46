#pragma once
#include <QString>

#include <memory>

class AppOnboardingRouterDelegate;

/// What a step screen may ask of the router that presented it. Main thread only.
class AppOnboardingRouterProtocol {
public:
    virtual ~AppOnboardingRouterProtocol() = default;

    /// Queues the scene `identifier` of `storyboard` as the very next step.
    virtual void includeStepFromStoryboard(const QString& storyboard, const QString& identifier) = 0;
    /// Removes the first queued step with that scene identifier.
    virtual void excludeStepWithIdentifier(const QString& identifier) = 0;
    /// Presents the next step, or tells the delegate that the flow is over.
    virtual void nextOnboardingStep() = 0;
    /// Empties the queue and tells the delegate that the flow is over.
    virtual void interruptOnboarding() = 0;
    /// Whether step screens offer a way out of the flow.
    virtual bool canBeInterrupted() const = 0;
    /// True while any queued step, shown or not, is the notification step.
    virtual bool pushNotificationViewInQueue() const = 0;
    virtual AppOnboardingRouterDelegate* routerControllerDelegate() const = 0;
};

/// Routers that remember the answer of the use-reason step (0 to 3; 4 until answered).
class AppOnboardingWithUseReason {
public:
    virtual ~AppOnboardingWithUseReason() = default;
    virtual int appUseReason() const = 0;
    virtual void setAppUseReason(int reason) = 0;
};

/// Adopted by every step screen: the router that presented it, held strongly, so the router
/// lives as long as its presented steps. Empty when the screen was reached another way (the
/// settings list, the main screen, a segue). Main thread only.
class OnboardingRouterViewControllerProtocol {
public:
    virtual ~OnboardingRouterViewControllerProtocol() = default;
    std::shared_ptr<AppOnboardingRouterProtocol> router() const { return router_; }
    virtual void setRouter(std::shared_ptr<AppOnboardingRouterProtocol> router) { router_ = std::move(router); }
    /// The step this one asked for could not be shown: this step stays in front, so it takes the
    /// user's answer (its Continue) again.
    virtual void nextStepRefused() {}

private:
    std::shared_ptr<AppOnboardingRouterProtocol> router_;
};
