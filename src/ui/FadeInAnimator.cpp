/*
 * Cross-fades a transition. The incoming controller's view is placed at its final frame with alpha
 * 0, then one animation raises it to 1 while lowering the outgoing view to 0. The completion
 * reports the transition as completed.
 */
#include "ui/FadeInAnimator.h"

#include <QLayout>

#include "platform/views/TransitionContext.h"
#include "platform/views/ViewPropertyAnimator.h"
#include "platform/views/ViewTools.h"
#include "ui/SlideAnimatorSteps.h"

void FadeInAnimator::animateTransition(TransitionContext& context)
{
    ViewController* to = context.viewControllerForKey(TransitionContext::Key::To);
    QWidget* toView = context.viewForKey(TransitionContext::Key::To);
    QWidget* fromView = context.viewForKey(TransitionContext::Key::From);
    if (!to || !toView || !fromView) {
        // If any piece is missing, the fade is skipped and the transition completes at once.
        SlideAnimatorSteps::completeWithoutAnimation(context);
        return;
    }
    QWidget* incoming = to->view();
    ViewTools::addSubview(context.containerView(), incoming);
    incoming->setGeometry(context.finalFrameForViewController(to));
    // Laid out before the fade, so its children are in place from the first frame.
    if (incoming->layout())
        incoming->layout()->activate();
    ViewTools::setAlpha(incoming, 0.0);

    // The guard lets the completion skip show() if the view is gone by then.
    QPointer<QWidget> incomingGuard(incoming);
    ViewPropertyAnimator::animate(
        animationDuration_, 0, TimingCurve::easeInOut(),
        [&](ViewPropertyAnimator& animator) {
            animator.addAlphaAnimation(incoming, 1.0);
            animator.addAlphaAnimation(fromView, 0.0);
        },
        [context = context.shared_from_this(), incomingGuard](bool) {
            if (incomingGuard)
                incomingGuard->show();
            context->completeTransition(true);
        });
}
