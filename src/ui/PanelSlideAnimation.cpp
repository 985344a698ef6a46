/*
 * Runs the panel slide through an interruptible animator. animateTransition starts the animator
 * the transition hands out, or completes at once when there is none. slide() builds the ease-out
 * frame animator, whose completion reports the transition done unless it was cancelled.
 */
#include "ui/PanelSlideAnimation.h"

#include "platform/views/TransitionContext.h"
#include "platform/views/ViewPropertyAnimator.h"

void PanelSlideAnimation::animateTransition(TransitionContext& context)
{
    if (auto animator = interruptibleAnimatorForTransition(context))
        animator->startAnimation();
    else
        context.completeTransition(!context.transitionWasCancelled());
}

std::shared_ptr<ViewPropertyAnimator> PanelSlideAnimation::slide(TransitionContext& context, QWidget* panel,
                                                                 const QRect& target) const
{
    auto animator = std::make_shared<ViewPropertyAnimator>(duration_, TimingCurve::easeOut());
    animator->addFrameAnimation(panel, target);
    // The completion holds the context by shared_ptr, so the context stays alive until the
    // animator finishes.
    animator->addCompletion([context = context.shared_from_this()](ViewPropertyAnimator::Position) {
        context->completeTransition(!context->transitionWasCancelled());
    });
    return animator;
}
