/*
 * Slides a picture of the incoming screen in from the right while the outgoing view slides left;
 * the real incoming view waits hidden at its final frame and is shown when the slide ends.
 */
#include "ui/SimpleSlideAnimator.h"

#include "platform/views/TransitionContext.h"
#include "platform/views/ViewPropertyAnimator.h"
#include "platform/views/ViewTools.h"
#include "ui/SlideAnimatorSteps.h"

using namespace SlideAnimatorSteps;

void SimpleSlideAnimator::animateTransition(TransitionContext& context)
{
    ViewController* to = context.viewControllerForKey(TransitionContext::Key::To);
    QWidget* toView = context.viewForKey(TransitionContext::Key::To);
    QWidget* fromView = context.viewForKey(TransitionContext::Key::From);
    // Without the incoming controller and both views, the transition completes at once.
    if (!to || !toView || !fromView) {
        completeWithoutAnimation(context);
        return;
    }
    const QRect finalFrame = context.finalFrameForViewController(to);
    QWidget* incoming = to->view();
    ViewTools::addSubview(context.containerView(), incoming);
    incoming->setGeometry(finalFrame.translated(finalFrame.width(), 0));

    QWidget* snapshot = ViewTools::snapshotView(toView);
    incoming->hide();
    incoming->setGeometry(finalFrame);
    ViewTools::addSubview(context.containerView(), snapshot);
    const QRect fromFrame = inContainer(context, fromView, fromView->rect());
    // The picture starts centred just past the final frame's right edge, at the outgoing view's
    // vertical centre, and ends centred on the final frame.
    snapshot->setGeometry(centredAt(snapshot, QPointF(finalFrame.right() + 1 + snapshot->width() / 2.0, QRectF(fromFrame).center().y())));

    const QRect fromTarget = fromView->geometry().translated(-fromView->width(), 0);
    QPointer<QWidget> incomingGuard(incoming);
    ViewPropertyAnimator::animate(
        kSlideDuration, 0, TimingCurve::easeInOut(),
        [&](ViewPropertyAnimator& animator) {
            animator.addFrameAnimation(snapshot, centredAt(snapshot, QRectF(finalFrame).center()));
            animator.addFrameAnimation(fromView, fromTarget);
        },
        [context = context.shared_from_this(), incomingGuard, snapshot](bool) {
            if (incomingGuard)
                incomingGuard->show();
            snapshot->deleteLater();
            context->completeTransition(true);
        });
}
