#pragma once
#include "platform/views/Transitioning.h"

class QWidget;

/// What the welcome screen (onboarding) shows this animator: the container of its own
/// animation, hidden while the transition runs.
class WelcomeScreenViewControllerParts {
public:
    virtual ~WelcomeScreenViewControllerParts() = default;
    virtual QWidget* animationContainer() const = 0;
};

/// What the use-reason screen (onboarding) shows this animator: its four answer buttons.
class WhyYouNeedAppViewControllerParts {
public:
    virtual ~WhyYouNeedAppViewControllerParts() = default;
    virtual QWidget* btnFirst() const = 0;
    virtual QWidget* btnSecond() const = 0;
    virtual QWidget* btnThird() const = 0;
    virtual QWidget* btnFourth() const = 0;
};

/// The welcome screen's move to the use-reason screen (both built on SeparatedView): the new
/// top part slides in from the right (0.6 s) while the vector animation "prof" plays once over
/// it, then the old bottom part leaves to the right while the four answer buttons fly in from
/// the left, one after another, to 36 points from the left edge (0.5 s). Reports a duration of
/// 5 s. Other screens change at once. Main thread only.
class SeparateSlideWithButtonsAnimator : public AnimatedTransitioning {
public:
    static constexpr double kFirstPhase = 0.6;
    static constexpr double kSecondPhase = 0.5;

    double transitionDuration(const TransitionContext&) const override { return 5.0; }
    void animateTransition(TransitionContext& context) override;
};
