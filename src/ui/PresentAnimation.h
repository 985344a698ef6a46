#pragma once
#include "platform/views/Transitioning.h"

/// Slides a bottom panel up into place: from just below its final frame to the final frame in
/// 0.3 s, ease-out. Reports the transition completed unless it was cancelled. Without a view to
/// move it completes at once. Main thread only.
class PresentAnimation : public AnimatedTransitioning {
public:
    double duration() const { return duration_; }

    double transitionDuration(const TransitionContext&) const override { return duration_; }
    void animateTransition(TransitionContext& context) override;
    std::shared_ptr<ViewPropertyAnimator> interruptibleAnimatorForTransition(TransitionContext& context) override;

private:
    double duration_ = 0.3;
};
