#pragma once
#include "platform/views/Transitioning.h"

/// The bottom panel's slide (0.3 s, ease-out), built as an interruptible animator so a drag can
/// drive it; run on its own it simply starts. Reports the transition completed unless it was
/// cancelled. Without a view to move it completes at once. Main thread only.
class PanelSlideAnimation : public AnimatedTransitioning {
public:
    double duration() const { return duration_; }

    double transitionDuration(const TransitionContext&) const override { return duration_; }
    void animateTransition(TransitionContext& context) override;

protected:
    /// An animator moving `panel` from its current frame to `target` that completes `context`.
    std::shared_ptr<ViewPropertyAnimator> slide(TransitionContext& context, QWidget* panel, const QRect& target) const;

private:
    double duration_ = 0.3;
};
