#pragma once
#include "ui/PanelSlideAnimation.h"

/// Slides a bottom panel up into place: from just below its final frame to the final frame.
/// Main thread only.
class PresentAnimation : public PanelSlideAnimation {
public:
    std::shared_ptr<ViewPropertyAnimator> interruptibleAnimatorForTransition(TransitionContext& context) override;
};
