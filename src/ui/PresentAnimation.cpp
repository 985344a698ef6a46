#include "ui/PresentAnimation.h"

#include "platform/views/TransitionContext.h"
#include "platform/views/ViewPropertyAnimator.h"

std::shared_ptr<ViewPropertyAnimator> PresentAnimation::interruptibleAnimatorForTransition(TransitionContext& context)
{
    QWidget* panel = context.viewForKey(TransitionContext::Key::To);
    ViewController* controller = context.viewControllerForKey(TransitionContext::Key::To);
    if (!panel || !controller)
        return nullptr;
    const QRect finalFrame = context.finalFrameForViewController(controller);
    panel->setGeometry(finalFrame.translated(0, finalFrame.height()));
    auto animator = std::make_shared<ViewPropertyAnimator>(duration_, TimingCurve::easeOut());
    animator->addFrameAnimation(panel, finalFrame);
    animator->addCompletion([&context](ViewPropertyAnimator::Position) {
        context.completeTransition(!context.transitionWasCancelled());
    });
    return animator;
}

void PresentAnimation::animateTransition(TransitionContext& context)
{
    if (auto animator = interruptibleAnimatorForTransition(context))
        animator->startAnimation();
    else
        context.completeTransition(!context.transitionWasCancelled());
}
