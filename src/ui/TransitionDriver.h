#pragma once
#include <QPointer>

#include "platform/views/PanGestureRecognizer.h"
#include "platform/views/PercentDrivenInteractiveTransition.h"
#include "ui/TransitionDirection.h"

class ViewController;

/// Drives a bottom panel's presentation and dismissal from a drag on the panel. While the panel
/// slides in, a drag catches it (dragging up advances the presentation); once it is shown, a drag
/// down starts and drives the dismissal. At the release the flick's resting point decides: for
/// the dismissal, beyond half the panel's height closes it, otherwise it springs back; for the
/// presentation, beyond half cancels it. Exactly half counts as not beyond.
/// Main thread only.
class TransitionDriver : public PercentDrivenInteractiveTransition {
    Q_OBJECT
public:
    using PercentDrivenInteractiveTransition::PercentDrivenInteractiveTransition;

    /// Attaches a new drag recogniser (replacing an earlier one) to `controller`'s view and
    /// remembers the controller weakly. Nothing happens when it is already gone.
    void link(ViewController* controller);

    ViewController* presentedController() const { return presentedController_; }
    PanGestureRecognizer* panRecognizer() const { return panRecognizer_; }
    TransitionDirection direction() const { return direction_; }
    void setDirection(TransitionDirection direction) { direction_ = direction; }

    /// True only for a dismissal whose drag has just begun.
    bool wantsInteractiveStart() const override;

    /// The drag recogniser's action.
    void handleWithRecognizer(GestureRecognizer* recognizer);

private:
    QPointer<ViewController> presentedController_;
    QPointer<PanGestureRecognizer> panRecognizer_;
    TransitionDirection direction_ = TransitionDirection::present;
};
