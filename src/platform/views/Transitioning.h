#pragma once
#include <memory>

class ModalPresentationController;
class TransitionContext;
class ViewController;
class ViewPropertyAnimator;

/// Animates one transition between two screens. The animator adds the incoming view to the
/// context's container, animates, and must call completeTransition() on the context when done.
/// Its stages that run later hold the context by `context.shared_from_this()`, never by
/// reference: the transition may have been ended, and the context let go of, before they run.
/// Main thread only.
class AnimatedTransitioning {
public:
    virtual ~AnimatedTransitioning() = default;
    /// Seconds.
    virtual double transitionDuration(const TransitionContext& context) const = 0;
    virtual void animateTransition(TransitionContext& context) = 0;
    /// An animator for the transition, not yet started, so that an interaction controller can
    /// scrub, pause and continue it. None means the transition cannot be driven interactively.
    virtual std::shared_ptr<ViewPropertyAnimator> interruptibleAnimatorForTransition(TransitionContext& context)
    {
        (void)context;
        return nullptr;
    }
    /// After the transition ended; `transitionCompleted` is false when it was cancelled.
    virtual void animationEnded(bool transitionCompleted) { (void)transitionCompleted; }
};

/// Drives a transition from user input instead of a clock.
/// Main thread only.
class InteractiveTransitioning {
public:
    virtual ~InteractiveTransitioning() = default;
    /// Called instead of the animator's animateTransition() when this controller takes part.
    virtual void startInteractiveTransition(const std::shared_ptr<TransitionContext>& context) = 0;
    /// False: the transition starts running as a plain animation, but can be caught (paused)
    /// and driven; true: it starts paused at 0 and waits for input.
    virtual bool wantsInteractiveStart() const { return true; }
};

/// Supplies what a presentation needs: its presentation controller (custom style only), the
/// animators for presenting and dismissing, and optional interaction controllers. Any answer
/// may be none, which selects the built-in behaviour. The delegate keeps ownership of the
/// interaction controllers it answers.
/// Main thread only.
class TransitioningDelegate {
public:
    virtual ~TransitioningDelegate() = default;

    virtual std::shared_ptr<ModalPresentationController> presentationControllerForPresentedViewController(
        ViewController* presented, ViewController* presenting, ViewController* source)
    {
        (void)presented, (void)presenting, (void)source;
        return nullptr;
    }
    virtual std::shared_ptr<AnimatedTransitioning> animationControllerForPresentedController(
        ViewController* presented, ViewController* presenting, ViewController* source)
    {
        (void)presented, (void)presenting, (void)source;
        return nullptr;
    }
    virtual std::shared_ptr<AnimatedTransitioning> animationControllerForDismissedController(ViewController* dismissed)
    {
        (void)dismissed;
        return nullptr;
    }
    virtual InteractiveTransitioning* interactionControllerForPresentation(AnimatedTransitioning* animator)
    {
        (void)animator;
        return nullptr;
    }
    virtual InteractiveTransitioning* interactionControllerForDismissal(AnimatedTransitioning* animator)
    {
        (void)animator;
        return nullptr;
    }
};
