/*
 * Runs a two-phase split slide between SeparatedView screens. The incoming screen is added hidden
 * at its final frame, and snapshots of its top and bottom parts are placed off screen.
 * SlideAnimatorSteps::runSplitSlide() moves them in while the outgoing parts leave, with each
 * phase lasting singleAnimationDuration_. A missing controller, SeparatedView or part ends the
 * transition without animation.
 */
#include "ui/SeparateSimpleSlideAnimator.h"

#include "platform/views/TransitionContext.h"
#include "platform/views/ViewTools.h"
#include "platform/views/Window.h"
#include "ui/SeparatedView.h"
#include "ui/SlideAnimatorSteps.h"

using namespace SlideAnimatorSteps;

void SeparateSimpleSlideAnimator::animateTransition(TransitionContext& context)
{
    ViewController* to = context.viewControllerForKey(TransitionContext::Key::To);
    ViewController* from = context.viewControllerForKey(TransitionContext::Key::From);
    auto* toView = qobject_cast<SeparatedView*>(context.viewForKey(TransitionContext::Key::To));
    auto* fromView = qobject_cast<SeparatedView*>(context.viewForKey(TransitionContext::Key::From));
    if (!to || !from || !toView || !fromView || !toView->topView() || !toView->bottomView() || !fromView->topView()
        || !fromView->bottomView()) {
        completeWithoutAnimation(context);
        return;
    }
    const QRect finalFrame = context.finalFrameForViewController(to);
    QWidget* incoming = to->view();
    ViewTools::addSubview(context.containerView(), incoming);
    incoming->setGeometry(finalFrame);
    // Hidden while the snapshots are animated in its place.
    incoming->hide();

    QWidget* topSnapshot = addSnapshot(context, toView->topView());
    QWidget* bottomSnapshot = addSnapshot(context, toView->bottomView());
    const QRect fromTop = inContainer(context, fromView, fromView->topView()->geometry());
    const Window* keyWindow = Window::keyWindow();
    const int inset = keyWindow ? keyWindow->safeAreaInsets().bottom() : 0;
    // An inset of 20 or less counts as no home indicator. Example: inset 34 lifts the bottom
    // snapshot 34 points; inset 20 lifts it 0.
    const int lift = inset > 20 ? inset : 0;

    // The top snapshot starts just past the right edge, level with the outgoing top part.
    topSnapshot->move(finalFrame.right() + 1, fromTop.top());
    // The bottom snapshot starts fully past the left edge, with its bottom edge `lift` points
    // above the final frame's bottom.
    bottomSnapshot->move(-bottomSnapshot->width(), finalFrame.bottom() + 1 - lift - bottomSnapshot->height());

    SplitSlide slide;
    slide.incoming = incoming;
    slide.topPicture = topSnapshot;
    slide.outgoingTop = fromView->topView();
    slide.outgoingBottom = fromView->bottomView();
    // The second-phase target is the same frame moved to x 0.
    slide.secondPhaseMoves = {{bottomSnapshot, bottomSnapshot->geometry().translated(-bottomSnapshot->x(), 0)}};
    slide.temporary = {topSnapshot, bottomSnapshot};
    slide.firstDuration = slide.secondDuration = singleAnimationDuration_;
    runSplitSlide(context, slide);
}
