/*
 * Holds the two screens and the container; by default the presented view is the presented screen's
 * view, framed to fill the container.
 */
#include "platform/views/ModalPresentationController.h"

ModalPresentationController::ModalPresentationController(ViewController* presented, ViewController* presenting)
    : presented_(presented), presenting_(presenting)
{
}

QWidget* ModalPresentationController::presentedView() const
{
    return presented_ ? presented_->view() : nullptr;
}

QRect ModalPresentationController::frameOfPresentedViewInContainerView() const
{
    // Empty rect until presentNow has set the container.
    return container_ ? container_->rect() : QRect();
}
