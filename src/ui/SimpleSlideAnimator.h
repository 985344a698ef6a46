#pragma once
#include "platform/views/Transitioning.h"

/// The next screen slides in from the right while the current one slides out to the left, in
/// 0.5 s (a picture of the incoming screen moves; the screen itself shows at the end). Reports
/// a duration of 5 s. Main thread only.
class SimpleSlideAnimator : public AnimatedTransitioning {
public:
    static constexpr double kSlideDuration = 0.5;

    double transitionDuration(const TransitionContext&) const override { return 5.0; }
    void animateTransition(TransitionContext& context) override;
};
