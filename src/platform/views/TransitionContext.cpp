/*
 * Holds a transition's participants and frames and records the state an interaction controller
 * reports. Frame queries match the controller by pointer against from and to, and return an empty
 * QRect for anything else, including null. completeTransition() runs the completion callback at
 * most once, and finishing or cancelling an interaction only sets flags.
 */
#include "platform/views/TransitionContext.h"

#include "platform/views/ViewPropertyAnimator.h"

TransitionContext::TransitionContext(const Setup& setup, std::function<void(bool)> onComplete)
    : container_(setup.container),
      from_(setup.from),
      to_(setup.to),
      fromView_(setup.fromView),
      toView_(setup.toView),
      frames_(setup),
      animated_(setup.animated),
      onComplete_(std::move(onComplete))
{
}

QRect TransitionContext::initialFrameForViewController(const ViewController* controller) const
{
    if (controller && controller == from_)
        return frames_.initialFromFrame;
    if (controller && controller == to_)
        return frames_.initialToFrame;
    return {};
}

QRect TransitionContext::finalFrameForViewController(const ViewController* controller) const
{
    if (controller && controller == from_)
        return frames_.finalFromFrame;
    if (controller && controller == to_)
        return frames_.finalToFrame;
    return {};
}

void TransitionContext::completeTransition(bool didComplete)
{
    if (completed_)
        return;
    completed_ = true;
    interactive_ = false;
    // Moving the callback into a local lets it run even if it releases the last owner of this
    // context. A reentrant call already sees completed_ set.
    auto onComplete = std::move(onComplete_);
    if (onComplete)
        onComplete(didComplete);
}

void TransitionContext::updateInteractiveTransition(double percentComplete)
{
    // Out-of-range progress is pinned to the ends, so 1.3 is stored as 1.0.
    percent_ = std::clamp(percentComplete, 0.0, 1.0);
}

void TransitionContext::pauseInteractiveTransition()
{
    interactive_ = true;
}

void TransitionContext::finishInteractiveTransition()
{
    interactive_ = false;
    cancelled_ = false;
}

void TransitionContext::cancelInteractiveTransition()
{
    interactive_ = false;
    cancelled_ = true;
}
