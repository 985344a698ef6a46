#pragma once
#include "hearing/screens/flow/HTTransitionAnimator.h"

/// The change between two hearing-test screens that both show a step bar: over 0.5 s the new
/// page slides in from the right while the bar stays where it is and cross-fades from the old
/// step to the new one. The bars cannot leave their sliding pages, so pictures stand in for
/// them: a picture of the old bar fades out over a picture of the new one, both resting at the
/// bar's place, while the real bars are hidden (keeping their room). At the end the pictures
/// go and both bars show again. Any other pair of screens changes at once.
/// Main thread only.
class HTTopStepBarTransitionAnimator : public HTTransitionAnimator {
public:
    static constexpr double kDuration = 0.5;

    double transitionDuration(const TransitionContext&) const override { return kDuration; }

protected:
    std::shared_ptr<ViewPropertyAnimator> makeAnimation(TransitionContext& context) override;
};
