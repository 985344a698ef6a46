#include "ui/SeparateSimpleSlideAnimator.h"

#include "platform/views/TransitionContext.h"
#include "platform/views/ViewPropertyAnimator.h"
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
    incoming->hide();

    QWidget* topSnapshot = addSnapshot(context, toView->topView());
    QWidget* bottomSnapshot = addSnapshot(context, toView->bottomView());
    const QRect fromTop = inContainer(context, fromView, fromView->topView()->geometry());
    const Window* keyWindow = Window::keyWindow();
    const int inset = keyWindow ? keyWindow->safeAreaInsets().bottom() : 0;
    const int lift = inset > 20 ? inset : 0;

    topSnapshot->move(finalFrame.right() + 1, fromTop.top());
    bottomSnapshot->move(-bottomSnapshot->width(), finalFrame.bottom() + 1 - lift - bottomSnapshot->height());

    QPointer<QWidget> incomingGuard(incoming);
    QPointer<QWidget> fromTopView(fromView->topView());
    QPointer<QWidget> fromBottomView(fromView->bottomView());
    const double phase = singleAnimationDuration_;
    ViewPropertyAnimator::animate(
        phase, 0, TimingCurve::easeInOut(),
        [&](ViewPropertyAnimator& animator) {
            animator.addFrameAnimation(topSnapshot, topSnapshot->geometry().translated(-topSnapshot->x(), 0));
            animator.addFrameAnimation(fromTopView, fromTopView->geometry().translated(-fromTopView->width(), 0));
        },
        [&context, phase, incomingGuard, topSnapshot, bottomSnapshot, fromBottomView](bool) {
            ViewPropertyAnimator::animate(
                phase, 0, TimingCurve::easeInOut(),
                [&](ViewPropertyAnimator& animator) {
                    animator.addFrameAnimation(bottomSnapshot, bottomSnapshot->geometry().translated(-bottomSnapshot->x(), 0));
                    if (fromBottomView)
                        animator.addFrameAnimation(fromBottomView, fromBottomView->geometry().translated(fromBottomView->width(), 0));
                },
                [&context, incomingGuard, topSnapshot, bottomSnapshot](bool) {
                    if (incomingGuard)
                        incomingGuard->show();
                    topSnapshot->deleteLater();
                    bottomSnapshot->deleteLater();
                    context.completeTransition(true);
                });
        });
}
