#pragma once
#include "platform/views/Transitioning.h"

/// Moves between two screens built on SeparatedView in two phases of 0.5 s: the new top part
/// slides in from the right while the old one leaves to the left, then the new bottom part
/// slides in from the left while the old one leaves to the right. The new bottom part keeps
/// clear of a home indicator (a bottom inset above 20 points). Other screens change at once.
/// Main thread only.
class SeparateSimpleSlideAnimator : public AnimatedTransitioning {
public:
    double singleAnimationDuration() const { return singleAnimationDuration_; }

    double transitionDuration(const TransitionContext&) const override { return 2 * singleAnimationDuration_; }
    void animateTransition(TransitionContext& context) override;

private:
    double singleAnimationDuration_ = 0.5;
};
