#pragma once
#include "platform/views/Transitioning.h"

/// Slides a bottom panel down out of sight: from its frame to that frame moved down by its own
/// height in 0.3 s, ease-out. Reports the transition completed unless it was cancelled (a
/// cancelled drag brings the panel back). Without a view to move it completes at once.
/// Main thread only.
class DismissAnimation : public AnimatedTransitioning {
public:
    double duration() const { return duration_; }

    double transitionDuration(const TransitionContext&) const override { return duration_; }
    void animateTransition(TransitionContext& context) override;
    std::shared_ptr<ViewPropertyAnimator> interruptibleAnimatorForTransition(TransitionContext& context) override;

private:
    double duration_ = 0.3;
};
