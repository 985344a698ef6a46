#pragma once
#include <functional>

#include "platform/views/Transitioning.h"

/// The reveal of the main screen when the launch presents it: over the main screen's background
/// a red dot grows out of the centre inside a ring, the five round buttons fly from the centre
/// to their places, the dot shrinks onto the start/stop button and the screen fades in under
/// them. Stages, with D = firstAnimationDuration: the presenting screen fades (D/4); ring and dot
/// grow (3D/8 and D/2); both return to their size (D/2); buttons fly out, the dot moves onto the
/// start button (2D); the dot fades as the screen appears (D/2). The long variant also slides the
/// top bar in from above and the tab bar up from below.
///
/// The presented screen must be a navigation stack whose top screen adopts the variant's
/// protocol; otherwise it is shown at its final frame at once. The two buttons that are disabled
/// until a record exists are pictured in their enabled look and left as they were. A stage that
/// is cut short (the animations cancelled) jumps to the end state, so the transition always
/// completes with the buttons shown again.
/// Main thread only.
class UniversalMainViewAnimator : public AnimatedTransitioning {
public:
    UniversalMainViewAnimator() : UniversalMainViewAnimator(0.3, false) {}

    /// Seconds.
    double firstAnimationDuration() const { return firstAnimationDuration_; }
    double transitionDuration(const TransitionContext&) const override;
    void animateTransition(TransitionContext& context) override;

    /// Told of each stage's animation the moment it starts (the ring's and the dot's together in
    /// the second stage), so that a caller can pause it and step it through its fractions
    /// instead of letting the clock run it. Set before the transition starts.
    using StageObserver = std::function<void(ViewPropertyAnimator& stage)>;
    void setStageObserver(StageObserver observer) { stageObserver_ = std::move(observer); }

protected:
    UniversalMainViewAnimator(double firstAnimationDuration, bool slidesBars)
        : firstAnimationDuration_(firstAnimationDuration), slidesBars_(slidesBars)
    {
    }

private:
    double firstAnimationDuration_;
    bool slidesBars_;
    StageObserver stageObserver_;
};

/// The slower reveal (D = 0.5 s) that also brings in the top bar and the tab bar.
class UniversalLongMainViewAnimator : public UniversalMainViewAnimator {
public:
    UniversalLongMainViewAnimator() : UniversalMainViewAnimator(0.5, true) {}
};
