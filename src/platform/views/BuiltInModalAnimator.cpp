/*
 * Animates a modal screen in or out. Cover-vertical slides it between just below the container and
 * its shown frame over 0.4 s; every other style fades its alpha over 0.3 s. When presenting, the
 * incoming view is first added at its starting place; when dismissing, the outgoing view animates
 * from where it is. The transition completes when the animation ends, or at once when there is no
 * view or container.
 */
#include "platform/views/BuiltInModalAnimator.h"

#include "platform/views/TransitionContext.h"
#include "platform/views/ViewTools.h"
#include "platform/views/ViewPropertyAnimator.h"

double BuiltInModalAnimator::transitionDuration(const TransitionContext&) const
{
    return style_ == ModalTransitionStyle::CoverVertical ? 0.4 : 0.3;
}

void BuiltInModalAnimator::animateTransition(TransitionContext& context)
{
    QWidget* container = context.containerView();
    // Presenting moves the incoming (To) view; dismissing moves the outgoing (From) one.
    const auto key = presenting_ ? TransitionContext::Key::To : TransitionContext::Key::From;
    QWidget* moving = context.viewForKey(key);
    ViewController* movingController = context.viewControllerForKey(key);
    if (!moving || !container) {
        context.completeTransition(!context.transitionWasCancelled());
        return;
    }

    const QRect shown = presenting_ ? context.finalFrameForViewController(movingController)
                                    : context.initialFrameForViewController(movingController);
    // The shown frame pushed down by the container's height, just past its bottom edge.
    const QRect below = shown.translated(0, container->height());
    const bool cover = style_ == ModalTransitionStyle::CoverVertical;
    if (presenting_) {
        ViewTools::addSubview(container, moving);
        moving->setGeometry(cover ? below : shown);
        if (!cover)
            ViewTools::setAlpha(moving, 0.0);
    }

    // The completion may run after the view is destroyed; the guard then skips the alpha reset.
    QPointer<QWidget> guard(moving);
    ViewPropertyAnimator::animate(
        transitionDuration(context), 0, TimingCurve::easeInOut(),
        [&](ViewPropertyAnimator& animator) {
            if (cover)
                animator.addFrameAnimation(moving, presenting_ ? shown : below);
            else
                animator.addAlphaAnimation(moving, presenting_ ? 1.0 : 0.0);
        },
        [context = context.shared_from_this(), guard, cover](bool) {
            // A faded-out view gets its alpha back for the next time it is shown.
            if (guard && !cover)
                ViewTools::setAlpha(guard, 1.0);
            // The transition completes only if it was not cancelled.
            context->completeTransition(!context->transitionWasCancelled());
        });
}
