#pragma once
#include <functional>
#include <memory>

#include "platform/views/Transitioning.h"

/// The transitioning delegate of a step screen that presents further screens itself (by
/// segue): it answers the animator its screen chooses for each presented screen.
/// Main thread only.
class StepPresentationTransition : public TransitioningDelegate {
public:
    using Chooser = std::function<std::shared_ptr<AnimatedTransitioning>(ViewController* presented)>;

    explicit StepPresentationTransition(Chooser chooser) : chooser_(std::move(chooser)) {}

    std::shared_ptr<AnimatedTransitioning> animationControllerForPresentedController(ViewController* presented,
                                                                                     ViewController*,
                                                                                     ViewController*) override
    {
        return chooser_ ? chooser_(presented) : nullptr;
    }

private:
    Chooser chooser_;
};
