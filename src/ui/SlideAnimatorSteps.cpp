/*
 * Shared pieces of the slide animators: an immediate fallback, helpers that add views to the
 * container and convert or centre frames, and runSplitSlide, which chains two ViewPropertyAnimator
 * runs and completes the transition in the second one's completion.
 */
#include "ui/SlideAnimatorSteps.h"

#include <QPointer>
#include <QWidget>

#include "platform/views/TransitionContext.h"
#include "platform/views/ViewPropertyAnimator.h"
#include "platform/views/ViewTools.h"

namespace SlideAnimatorSteps {

void completeWithoutAnimation(TransitionContext& context)
{
    ViewController* from = context.viewControllerForKey(TransitionContext::Key::From);
    QWidget* container = context.containerView();
    // Only a loaded outgoing view is moved; its initial frame is in container coordinates, so it
    // is converted into its parent's when it has one.
    if (from && container && from->isViewLoaded()) {
        QWidget* view = from->view();
        const QRect frame = context.initialFrameForViewController(from);
        view->setGeometry(view->parentWidget() ? ViewTools::convertRect(frame, container, view->parentWidget()) : frame);
    }
    context.completeTransition(true);
}

// Adds the incoming screen's view to the container at its final frame, hidden; the To controller
// must exist.
QWidget* addHiddenIncomingView(TransitionContext& context)
{
    ViewController* to = context.viewControllerForKey(TransitionContext::Key::To);
    QWidget* incoming = to->view();
    ViewTools::addSubview(context.containerView(), incoming);
    incoming->setGeometry(context.finalFrameForViewController(to));
    incoming->hide();
    return incoming;
}

QWidget* addSnapshot(TransitionContext& context, QWidget* view)
{
    QWidget* snapshot = ViewTools::snapshotView(view);
    ViewTools::addSubview(context.containerView(), snapshot);
    return snapshot;
}

QRect inContainer(TransitionContext& context, QWidget* view, const QRect& rect)
{
    return ViewTools::convertRect(rect, view, context.containerView());
}

// lround rounds half away from zero: a 100x40 widget centred at (50.5, 20) gets x 1, y 0.
QRect centredAt(const QWidget* widget, const QPointF& centre)
{
    const QSize size = widget->size();
    return QRect(static_cast<int>(std::lround(centre.x() - size.width() / 2.0)),
                 static_cast<int>(std::lround(centre.y() - size.height() / 2.0)), size.width(), size.height());
}

void runSplitSlide(TransitionContext& context, const SplitSlide& slide)
{
    // Guarded pointers let each phase skip views deleted meanwhile.
    QPointer<QWidget> incoming(slide.incoming);
    QPointer<QWidget> outgoingTop(slide.outgoingTop);
    QPointer<QWidget> outgoingBottom(slide.outgoingBottom);
    // Moves the top picture to x 0, keeping its y: at x 375 it moves left by 375.
    const QRect topTarget = slide.topPicture->geometry().translated(-slide.topPicture->x(), 0);
    ViewPropertyAnimator::animate(
        slide.firstDuration, 0, TimingCurve::easeInOut(),
        [&](ViewPropertyAnimator& animator) {
            animator.addFrameAnimation(slide.topPicture, topTarget);
            if (outgoingTop)
                animator.addFrameAnimation(outgoingTop, outgoingTop->geometry().translated(-outgoingTop->width(), 0));
        },
        [context = context.shared_from_this(), slide, incoming, outgoingBottom](bool) {
            ViewPropertyAnimator::animate(
                slide.secondDuration, 0, TimingCurve::easeInOut(),
                [&](ViewPropertyAnimator& animator) {
                    if (outgoingBottom)
                        animator.addFrameAnimation(outgoingBottom, outgoingBottom->geometry().translated(outgoingBottom->width(), 0));
                    for (const auto& [picture, target] : slide.secondPhaseMoves)
                        animator.addFrameAnimation(picture, target);
                },
                [context, slide, incoming](bool) {
                    if (incoming)
                        incoming->show();
                    // Temporary views are removed after the incoming view is shown, and only then
                    // does the transition complete.
                    for (QWidget* view : slide.temporary)
                        view->deleteLater();
                    context->completeTransition(true);
                });
        });
}

}  // namespace SlideAnimatorSteps
