#pragma once
#include "ui/PanelSlideAnimation.h"

/// Slides a bottom panel down out of sight: from its frame to that frame moved down by its own
/// height (a cancelled drag brings it back). Main thread only.
class DismissAnimation : public PanelSlideAnimation {
public:
    std::shared_ptr<ViewPropertyAnimator> interruptibleAnimatorForTransition(TransitionContext& context) override;
};
