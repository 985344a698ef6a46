#include "ui/DismissAnimation.h"

#include "platform/views/TransitionContext.h"
#include "platform/views/ViewPropertyAnimator.h"

std::shared_ptr<ViewPropertyAnimator> DismissAnimation::interruptibleAnimatorForTransition(TransitionContext& context)
{
    QWidget* panel = context.viewForKey(TransitionContext::Key::From);
    ViewController* controller = context.viewControllerForKey(TransitionContext::Key::From);
    if (!panel || !controller)
        return nullptr;
    const QRect initialFrame = context.initialFrameForViewController(controller);
    auto animator = std::make_shared<ViewPropertyAnimator>(duration_, TimingCurve::easeOut());
    animator->addFrameAnimation(panel, initialFrame.translated(0, initialFrame.height()));
    animator->addCompletion([&context](ViewPropertyAnimator::Position) {
        context.completeTransition(!context.transitionWasCancelled());
    });
    return animator;
}

void DismissAnimation::animateTransition(TransitionContext& context)
{
    if (auto animator = interruptibleAnimatorForTransition(context))
        animator->startAnimation();
    else
        context.completeTransition(!context.transitionWasCancelled());
}
