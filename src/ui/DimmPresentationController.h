#pragma once
#include <QPointer>

#include "ui/PresentationController.h"

/// The bottom panel over a dimmed screen: a black layer at alpha 0.7 lies below the panel,
/// fading in and out with the transitions; a tap on it dismisses the panel. The layer leaves
/// with a cancelled presentation or a completed dismissal, so a panel is never left without a
/// way back to the screen beneath.
/// Main thread only.
class DimmPresentationController : public PresentationController {
    Q_OBJECT
public:
    using PresentationController::PresentationController;
    ~DimmPresentationController() override;

    /// The dimming layer, made on first use.
    QWidget* dimmView();

    void presentationTransitionWillBegin() override;
    void containerViewDidLayoutSubviews() override;
    void presentationTransitionDidEnd(bool completed) override;
    void dismissalTransitionWillBegin() override;
    void dismissalTransitionDidEnd(bool completed) override;

    /// The dimming layer's tap: the panel dismisses itself, animated.
    void dismiss();

private:
    void fadeDimmView(double alpha);

    QPointer<QWidget> dimmView_;
};
