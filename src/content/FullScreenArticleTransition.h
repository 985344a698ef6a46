#pragma once
#include "platform/views/Transitioning.h"

/// The full-screen article sliding up out of its panel: the full-screen popup starts 100 points
/// above its place and moves in, the panel fades out, and a snapshot of the panel's bar slides
/// 300 points down; over a home-indicator inset a filler of "BackgroundColor_Highlighted" sits
/// under the bar. 0.33 s. Used only between two article popups; any other pair completes as
/// not finished.
/// Main thread only.
class FullScreenArticleTransitionAnimator : public AnimatedTransitioning {
public:
    static constexpr double kTransitionDuration = 0.33;
    double transitionDuration(const TransitionContext&) const override { return kTransitionDuration; }
    void animateTransition(TransitionContext& context) override;
};

/// The transitioning delegate of a full-screen article popup: the animator above when both the
/// presented and the presenting screens are article popups, else the built-in animation.
class FullScreenArticleTransition : public TransitioningDelegate {
public:
    std::shared_ptr<AnimatedTransitioning> animationControllerForPresentedController(
        ViewController* presented, ViewController* presenting, ViewController* source) override;
};
