#pragma once
#include <memory>

#include "platform/views/Transitioning.h"

class TransitionDriver;

/// The transitioning delegate of a bottom panel that the user can drag: a dimmed presentation
/// (DimmPresentationController), the slide-in and slide-out animators, and one drag driver
/// (made with the delegate, kept for its life) as the interaction controller of both
/// transitions. A screen keeps one, sets it as its transitioning delegate with the custom
/// presentation style, and is presented animated. Main thread only.
class PanelTransition : public TransitioningDelegate {
public:
    PanelTransition();

    std::shared_ptr<TransitionDriver> driver() const { return driver_; }

    std::shared_ptr<ModalPresentationController> presentationControllerForPresentedViewController(
        ViewController* presented, ViewController* presenting, ViewController* source) override;
    std::shared_ptr<AnimatedTransitioning> animationControllerForPresentedController(
        ViewController* presented, ViewController* presenting, ViewController* source) override;
    std::shared_ptr<AnimatedTransitioning> animationControllerForDismissedController(ViewController* dismissed) override;
    InteractiveTransitioning* interactionControllerForPresentation(AnimatedTransitioning* animator) override;
    InteractiveTransitioning* interactionControllerForDismissal(AnimatedTransitioning* animator) override;

private:
    std::shared_ptr<TransitionDriver> driver_;
};

/// The same bottom panel without the drag: it closes by a tap on the dimmed screen or by the
/// screen itself. Main thread only.
class PanelTransitionWithoutGesture : public TransitioningDelegate {
public:
    std::shared_ptr<ModalPresentationController> presentationControllerForPresentedViewController(
        ViewController* presented, ViewController* presenting, ViewController* source) override;
    std::shared_ptr<AnimatedTransitioning> animationControllerForPresentedController(
        ViewController* presented, ViewController* presenting, ViewController* source) override;
    std::shared_ptr<AnimatedTransitioning> animationControllerForDismissedController(ViewController* dismissed) override;
};
