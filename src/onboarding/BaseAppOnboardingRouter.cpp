/*
 * Runs an onboarding flow from a queue of scene entries and the index of the next entry to show.
 * nextOnboardingStep instantiates the entry at that index and skips scenes that cannot be made. It
 * hands the step the router, both as its router and as its transitioning delegate. presentStep
 * then advances the index and waits for the step's appeared or presentationRefused signal; a
 * refusal moves the index back and notifies the step in front. While a step is on its way, further
 * requests are dropped. When the queue runs out or is interrupted, finishFlow clears it and tells
 * the delegate, whose liveness token is checked before every use.
 */
#include "onboarding/BaseAppOnboardingRouter.h"

#include <QLoggingCategory>

#include "platform/views/Storyboard.h"

Q_LOGGING_CATEGORY(lcOnboardingRouter, "sonarium.onboarding.router")

BaseAppOnboardingRouter::~BaseAppOnboardingRouter()
{
    qCDebug(lcOnboardingRouter) << "Deinit";
}

void BaseAppOnboardingRouter::setRouterControllerDelegate(AppOnboardingRouterDelegate* delegate)
{
    delegate_ = delegate;
    delegateLiveness_ = delegate ? delegate->routerDelegateLiveness() : std::weak_ptr<void>();
}

AppOnboardingRouterDelegate* BaseAppOnboardingRouter::routerControllerDelegate() const
{
    // The raw pointer is returned only while the delegate's liveness token is alive, so a
    // destroyed delegate reads as none rather than as a dangling pointer.
    return delegateLiveness_.expired() ? nullptr : delegate_;
}

void BaseAppOnboardingRouter::appendStep(const QString& storyboard, const QString& identifier)
{
    viewControllersQueue_.append({storyboard, identifier});
}

void BaseAppOnboardingRouter::includeStepFromStoryboard(const QString& storyboard, const QString& identifier)
{
    // Inserting at the index makes the new entry the very next step. For example, with [A, B, C]
    // and A shown (index 1), including X gives [A, X, B, C] with X due next.
    if (nextControllerIndex_ > viewControllersQueue_.size())
        return;
    viewControllersQueue_.insert(nextControllerIndex_, {storyboard, identifier});
}

void BaseAppOnboardingRouter::excludeStepWithIdentifier(const QString& identifier)
{
    // Only the first entry with a matching identifier is removed; later duplicates stay.
    for (qsizetype i = 0; i < viewControllersQueue_.size(); ++i) {
        if (viewControllersQueue_[i].identifier != identifier)
            continue;
        viewControllersQueue_.removeAt(i);
        // An entry that was already shown leaves: the index follows it, or the step that was due
        // next would be skipped.
        if (i < nextControllerIndex_)
            --nextControllerIndex_;
        return;
    }
}

bool BaseAppOnboardingRouter::pushNotificationViewInQueue() const
{
    for (const OnboardingStepEntry& entry : viewControllersQueue_)
        if (entry.identifier == QLatin1String(kNotificationStepIdentifier))
            return true;
    return false;
}

void BaseAppOnboardingRouter::nextOnboardingStep()
{
    if (arrivingStep_) {
        // The step asked for before is still on its way; a second request would skip it unseen.
        qCWarning(lcOnboardingRouter) << "The next onboarding step is already on its way; the request is ignored";
        return;
    }
    while (nextControllerIndex_ < viewControllersQueue_.size()) {
        const OnboardingStepEntry entry = viewControllersQueue_[nextControllerIndex_];
        const std::optional<Storyboard> storyboard = Storyboard::storyboardWithName(entry.storyboard);
        ViewController* screen = storyboard ? storyboard->instantiateViewControllerWithIdentifier(entry.identifier) : nullptr;
        if (!screen) {
            // A step the application does not ship must not strand the user: go on without it.
            qCWarning(lcOnboardingRouter).noquote()
                << QStringLiteral("No onboarding step \"%1\" in \"%2\"; skipping it").arg(entry.identifier, entry.storyboard);
            // Skipping advances the index and tries the following entry. If every remaining entry
            // fails, the loop ends and the flow finishes.
            ++nextControllerIndex_;
            continue;
        }
        auto* step = dynamic_cast<OnboardingRouterViewControllerProtocol*>(screen);
        if (!step) {
            qCWarning(lcOnboardingRouter).noquote()
                << QStringLiteral("Scene \"%1\" is not an onboarding step; the flow ends").arg(entry.identifier);
            // Nothing else holds the screen, so it is deleted here before the flow ends.
            delete screen;
            interruptOnboarding();
            return;
        }
        // shared_from_this needs the router to be owned by a shared_ptr, which
        // initiateOnboardingForControllerDelegate provides. The step's strong copy is what keeps
        // the router alive.
        step->setRouter(shared_from_this());
        screen->setTransitioningDelegate(shared_from_this());
        presentStep(screen);
        return;
    }
    finishFlow();
}

void BaseAppOnboardingRouter::presentStep(ViewController* screen)
{
    // The index moves on now, so a step the arriving one includes lands right behind it, and
    // moves back if the step never appears.
    ++nextControllerIndex_;
    arrivingStep_ = screen;
    const std::weak_ptr<BaseAppOnboardingRouter> weakSelf = weak_from_this();
    // Both connections use the screen as context, so they go away with it. The lambdas hold only a
    // weak pointer, so a destroyed router is never called.
    arrivalConnection_ = QObject::connect(screen, &ViewController::appeared, screen, [weakSelf, screen] {
        if (const auto self = weakSelf.lock())
            self->stepAppeared(screen);
    });
    refusalConnection_ = QObject::connect(screen, &ViewController::presentationRefused, screen, [weakSelf, screen] {
        if (const auto self = weakSelf.lock())
            self->stepRefused(screen);
    });
    // Each step is presented from the last step that appeared; only the first one goes through the
    // delegate.
    if (lastKnownViewController_) {
        lastKnownViewController_->presentViewController(screen, true);
    } else if (AppOnboardingRouterDelegate* delegate = routerControllerDelegate()) {
        delegate->presentViewController(screen, this, true);
    } else {
        qCWarning(lcOnboardingRouter) << "No screen to present the onboarding step" << screen->sceneIdentifier() << "from";
        // With nothing to present from, the step is handled as refused, so it stays due.
        stepRefused(screen);
    }
}

void BaseAppOnboardingRouter::stepAppeared(ViewController* screen)
{
    forgetArrivingStep();
    lastKnownViewController_ = screen;
}

void BaseAppOnboardingRouter::stepRefused(ViewController* screen)
{
    qCCritical(lcOnboardingRouter) << "The onboarding step" << screen->sceneIdentifier()
                                   << "could not be shown; it stays the next step";
    forgetArrivingStep();
    // Undoes the increment made in presentStep, so the same entry is tried on the next request.
    --nextControllerIndex_;
    // A screen with a parent belongs to that parent and is left alone.
    if (!screen->parent())
        screen->deleteLater();  // nothing will ever show it
    // The step still in front is told about the refusal, so it takes the user's answer again.
    if (auto* current = dynamic_cast<OnboardingRouterViewControllerProtocol*>(lastKnownViewController_.data()))
        current->nextStepRefused();
}

void BaseAppOnboardingRouter::forgetArrivingStep()
{
    // Both signals are dropped, so a late appeared or refusal from this step cannot change the
    // index again.
    QObject::disconnect(arrivalConnection_);
    QObject::disconnect(refusalConnection_);
    arrivingStep_ = nullptr;
}

void BaseAppOnboardingRouter::interruptOnboarding()
{
    finishFlow();
}

void BaseAppOnboardingRouter::finishFlow()
{
    // With the queue empty, a later nextOnboardingStep finds no entry and just tells the delegate
    // again.
    viewControllersQueue_.clear();
    // The delegate may release the last step, and with it this router.
    const auto keepAlive = shared_from_this();
    if (AppOnboardingRouterDelegate* delegate = routerControllerDelegate())
        delegate->appOnboardingFlowFinished(this);
}
