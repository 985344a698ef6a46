#pragma once
#include "platform/views/Transitioning.h"

/// From the profile introduction's first screen to the supported-microphones screen (0.5 s): a
/// picture of the title moves to where the new title stands while the animation rises out of
/// the screen, then the new screen slides in from the right. Any other pair of screens reports
/// the transition as not completed. Main thread only.
class ProfilesOnbordingAnimator : public AnimatedTransitioning {
public:
    static constexpr double kTransitionDuration = 0.5;
    double transitionDuration(const TransitionContext&) const override { return kTransitionDuration; }
    void animateTransition(TransitionContext& context) override;
};

/// One profile screen to the next (0.5 s): the old screen leaves to the left and the new one
/// comes in from the right while its next button seems to stay where the old one stood. Screens
/// that are not profile screens report the transition as not completed. Main thread only.
class SimpleProfilesOnbordingAnimator : public AnimatedTransitioning {
public:
    static constexpr double kTransitionDuration = 0.5;
    double transitionDuration(const TransitionContext&) const override { return kTransitionDuration; }
    void animateTransition(TransitionContext& context) override;
};
