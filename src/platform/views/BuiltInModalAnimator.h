#pragma once
#include "platform/views/Transitioning.h"
#include "platform/views/ViewController.h"

/// The animation of a presentation or dismissal that brings no animator of its own: the
/// presented view slides up from the bottom edge (and back down), or cross-fades.
/// Main thread only.
class BuiltInModalAnimator : public AnimatedTransitioning {
public:
    BuiltInModalAnimator(ModalTransitionStyle style, bool presenting) : style_(style), presenting_(presenting) {}

    double transitionDuration(const TransitionContext& context) const override;
    void animateTransition(TransitionContext& context) override;

private:
    ModalTransitionStyle style_;
    bool presenting_;
};
