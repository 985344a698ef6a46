/*
 * Drives a transition through its context's interruptible animator, held only by a weak reference.
 * Every call after startInteractiveTransition first checks that the context still exists and has
 * not completed, and does nothing otherwise. Each update pauses the animator and sets its
 * fraction. Finish and cancel first tell the context, then resume the animator forwards or
 * reversed for the share left to run.
 */
#include "platform/views/PercentDrivenInteractiveTransition.h"

#include "platform/views/TransitionContext.h"
#include "platform/views/ViewPropertyAnimator.h"

void PercentDrivenInteractiveTransition::startInteractiveTransition(const std::shared_ptr<TransitionContext>& context)
{
    context_ = context;
    auto animator = context->interruptibleAnimator();
    // An interactive start leaves both the context and the animator paused until the gesture moves
    // them; otherwise the animation simply runs.
    if (wantsInteractiveStart()) {
        context->pauseInteractiveTransition();
        animator->pauseAnimation();
    } else {
        animator->startAnimation();
    }
}

double PercentDrivenInteractiveTransition::percentComplete() const
{
    auto context = context_.lock();
    if (!context || context->isCompleted())
        return 0;
    return context->interruptibleAnimator()->fractionComplete();
}

void PercentDrivenInteractiveTransition::updateInteractiveTransition(double percentComplete)
{
    auto context = context_.lock();
    if (!context || context->isCompleted())
        return;
    auto animator = context->interruptibleAnimator();
    // Pausing first keeps the animator from running on by itself after the fraction is set.
    animator->pauseAnimation();
    animator->setFractionComplete(percentComplete);
    // The context gets the animator's own fraction after it is set, not the raw argument.
    context->updateInteractiveTransition(animator->fractionComplete());
}

void PercentDrivenInteractiveTransition::pauseInteractiveTransition()
{
    auto context = context_.lock();
    if (!context || context->isCompleted())
        return;
    context->interruptibleAnimator()->pauseAnimation();
    context->pauseInteractiveTransition();
}

void PercentDrivenInteractiveTransition::finishInteractiveTransition()
{
    auto context = context_.lock();
    if (!context || context->isCompleted())
        return;
    auto animator = context->interruptibleAnimator();
    context->finishInteractiveTransition();
    animator->pauseAnimation();
    animator->setReversed(false);
    // Runs forwards for the share not yet done: at 0.3 complete it passes 0.7.
    animator->continueAnimation(1.0 - animator->fractionComplete());
}

void PercentDrivenInteractiveTransition::cancelInteractiveTransition()
{
    auto context = context_.lock();
    if (!context || context->isCompleted())
        return;
    auto animator = context->interruptibleAnimator();
    context->cancelInteractiveTransition();
    animator->pauseAnimation();
    animator->setReversed(true);
    // Reversed, the share already done is what runs back: at 0.3 complete it passes 0.3.
    animator->continueAnimation(animator->fractionComplete());
}
