#pragma once
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

#include "onboarding/AppOnboardingRouterDelegate.h"
#include "onboarding/AppOnboardingRouterProtocol.h"
#include "platform/views/Transitioning.h"
#include "platform/views/ViewController.h"

/// One step of a flow: a scene of the scene registry.
struct OnboardingStepEntry {
    QString storyboard;
    QString identifier;
    bool operator==(const OnboardingStepEntry&) const = default;
};

/// Runs an onboarding flow: a queue of step scenes presented one over the other (each step
/// presents the next), with the router as every step's transitioning delegate. Subclasses only
/// fill the queue (setupOnboardingQueue) and choose the animators.
///
/// Ownership: each presented step holds the router (shared), the router holds the last presented
/// step and its delegate weakly, so the router lives as long as its steps. Create routers with
/// initiateOnboardingForControllerDelegate(), then send nextOnboardingStep() once.
///
/// Departures from a bare queue, all deliberate: a scene the registry does not know is logged
/// and skipped (the flow goes on with the entry after it); excluding an entry that was already
/// shown moves the index back with it, so the step that was due next is still shown; and a step
/// counts as shown only once it has appeared (one that is refused stays due).
/// Main thread only.
class BaseAppOnboardingRouter : public AppOnboardingRouterProtocol,
                                public TransitioningDelegate,
                                public std::enable_shared_from_this<BaseAppOnboardingRouter> {
public:
    static constexpr auto kNotificationStepIdentifier = "requestNotificationPermission";

    BaseAppOnboardingRouter() = default;
    ~BaseAppOnboardingRouter() override;

    /// A router of class R with `delegate` (may be none) and its queue built; presents nothing.
    template <class R>
    static std::shared_ptr<R> initiateOnboardingForControllerDelegate(AppOnboardingRouterDelegate* delegate)
    {
        auto router = std::make_shared<R>();
        router->setRouterControllerDelegate(delegate);
        router->setupOnboardingQueue();
        return router;
    }

    // AppOnboardingRouterProtocol
    void includeStepFromStoryboard(const QString& storyboard, const QString& identifier) override;
    void excludeStepWithIdentifier(const QString& identifier) override;
    void nextOnboardingStep() override;
    void interruptOnboarding() override;
    bool canBeInterrupted() const override { return false; }
    bool pushNotificationViewInQueue() const override;
    AppOnboardingRouterDelegate* routerControllerDelegate() const override;

    void setRouterControllerDelegate(AppOnboardingRouterDelegate* delegate);
    const QList<OnboardingStepEntry>& viewControllersQueue() const { return viewControllersQueue_; }
    void setViewControllersQueue(QList<OnboardingStepEntry> queue) { viewControllersQueue_ = std::move(queue); }
    qint64 nextControllerIndex() const { return nextControllerIndex_; }
    ViewController* lastKnownViewController() const { return lastKnownViewController_; }

    /// Fills the queue; empty here, every subclass empties the queue first and appends.
    virtual void setupOnboardingQueue() {}

protected:
    void appendStep(const QString& storyboard, const QString& identifier);

private:
    /// Presents `screen` from the last step (or through the delegate for the first one). The
    /// router counts the step as shown once it has appeared; while it is on its way further
    /// requests for a next step are ignored, and a step that is refused stays the next one.
    void presentStep(ViewController* screen);
    void stepAppeared(ViewController* screen);
    void stepRefused(ViewController* screen);
    void forgetArrivingStep();
    void finishFlow();

    AppOnboardingRouterDelegate* delegate_ = nullptr;
    std::weak_ptr<void> delegateLiveness_;
    QList<OnboardingStepEntry> viewControllersQueue_;
    qint64 nextControllerIndex_ = 0;
    QPointer<ViewController> lastKnownViewController_;
    QPointer<ViewController> arrivingStep_;
    QMetaObject::Connection arrivalConnection_;
    QMetaObject::Connection refusalConnection_;
};
