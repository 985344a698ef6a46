/*
 * Sizes and keeps a bottom-anchored panel for a modal presentation.
 * frameOfPresentedViewInContainerView() computes the frame, and presentationTransitionWillBegin()
 * adds the panel to the container. containerViewDidLayoutSubviews() animates the panel to a
 * freshly computed frame after each container layout. presentationTransitionDidEnd() switches the
 * drag driver to dismissal after a completed presentation.
 */
#include "ui/PresentationController.h"

#include "platform/device/DeviceProfile.h"
#include "platform/views/ViewPropertyAnimator.h"
#include "platform/views/ViewTools.h"
#include "platform/views/Window.h"
#include "ui/PanelTransitionViewControllerProtocol.h"
#include "ui/TransitionDriver.h"

QRect PresentationController::frameOfPresentedViewInContainerView() const
{
    const QRect container = containerView() ? containerView()->rect() : QRect();
    const auto* panel = dynamic_cast<const PanelTransitionViewControllerProtocol*>(presentedViewController());
    const double height = panel ? panel->panelHeight() : 0.75 * DeviceProfile::current().mainScreenBounds().height();
    const Window* keyWindow = Window::keyWindow();
    const double inset = keyWindow ? keyWindow->safeAreaInsets().bottom() : 0;
    // Example: a panel height of 400 and a bottom inset of 34 give a total of 434; in an 800-high,
    // 390-wide container the frame is (0, 366, 390, 434).
    const int total = static_cast<int>(std::lround(height + inset));
    return QRect(0, container.height() - total, container.width(), total);
}

void PresentationController::presentationTransitionWillBegin()
{
    ModalPresentationController::presentationTransitionWillBegin();
    if (QWidget* panel = presentedView(); panel && containerView())
        ViewTools::addSubview(containerView(), panel);
}

void PresentationController::containerViewDidLayoutSubviews()
{
    ModalPresentationController::containerViewDidLayoutSubviews();
    QWidget* panel = presentedView();
    // Nothing is relaid out until the panel has been added to this container.
    if (!panel || !containerView() || !containerView()->isAncestorOf(panel))
        return;
    const QRect frame = frameOfPresentedViewInContainerView();
    // An unchanged frame starts no animation, so repeated layout passes stay idle.
    if (panel->geometry() == frame)
        return;
    ViewPropertyAnimator::animate(kRelayoutDuration, 0, TimingCurve::easeInOut(),
                                  [&](ViewPropertyAnimator& animator) { animator.addFrameAnimation(panel, frame); });
}

void PresentationController::presentationTransitionDidEnd(bool completed)
{
    ModalPresentationController::presentationTransitionDidEnd(completed);
    // Only a finished presentation flips the driver; a cancelled one leaves its direction as it
    // was.
    if (completed && driver_)
        driver_->setDirection(TransitionDirection::dismiss);
}
