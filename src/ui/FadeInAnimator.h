#pragma once
#include "platform/views/Transitioning.h"

/// Cross-fades to the next screen in 0.5 s. The outgoing view is left transparent; its owner
/// restores it before showing it again. Main thread only.
class FadeInAnimator : public AnimatedTransitioning {
public:
    double animationDuration() const { return animationDuration_; }

    double transitionDuration(const TransitionContext&) const override { return animationDuration_; }
    void animateTransition(TransitionContext& context) override;

private:
    double animationDuration_ = 0.5;
};
