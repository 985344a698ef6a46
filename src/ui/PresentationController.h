#pragma once
#include <memory>

#include "platform/views/ModalPresentationController.h"

class TransitionDriver;

/// Presents a screen as a bottom panel: it touches the bottom edge, as high as the screen's
/// panelHeight (PanelTransitionViewControllerProtocol; 0.75 of the main screen's height
/// otherwise) plus the key window's bottom safe-area inset, over the full width. The presenting
/// screen stays on screen beneath. A layout change of the container moves the panel to its new
/// frame in 0.33 s. Once presented, its drag driver (when it has one) turns to the dismissal.
/// Main thread only.
class PresentationController : public ModalPresentationController {
    Q_OBJECT
public:
    static constexpr double kRelayoutDuration = 0.33;

    using ModalPresentationController::ModalPresentationController;

    std::shared_ptr<TransitionDriver> driver() const { return driver_; }
    void setDriver(std::shared_ptr<TransitionDriver> driver) { driver_ = std::move(driver); }

    bool shouldPresentInFullscreen() const override { return false; }
    QRect frameOfPresentedViewInContainerView() const override;
    void presentationTransitionWillBegin() override;
    void containerViewDidLayoutSubviews() override;
    void presentationTransitionDidEnd(bool completed) override;

private:
    std::shared_ptr<TransitionDriver> driver_;
};
