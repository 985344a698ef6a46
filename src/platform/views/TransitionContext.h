#pragma once
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>

#include "platform/views/ViewController.h"

class ViewPropertyAnimator;

/// What an animator knows about the transition it runs: the container view the transition
/// happens in (covering the window), the screens and views leaving ("from") and arriving ("to"),
/// their frames in container coordinates, and how to report the end. Interaction controllers
/// also report their progress here.
///
/// The view for a key is none when the transition does not move it (the presenter of a
/// presentation that keeps it on screen). Views keep their own parents: the outgoing view stays
/// where it is, beneath the container.
///
/// A context is always made shared. Its owners let go of it once it is completed, and it can be
/// completed without its animator (a transition finished at its input guard's limit, a
/// navigation change that cannot wait): a stage of an animator that calls the context after
/// animateTransition() has returned holds it through `shared_from_this()`, and its completion
/// then does nothing.
///
/// Main thread only.
class TransitionContext : public std::enable_shared_from_this<TransitionContext> {
public:
    enum class Key { From, To };

    struct Setup {
        QWidget* container = nullptr;
        ViewController* from = nullptr;
        ViewController* to = nullptr;
        QWidget* fromView = nullptr;
        QWidget* toView = nullptr;
        QRect initialFromFrame;
        QRect finalFromFrame;
        QRect initialToFrame;
        QRect finalToFrame;
        bool animated = true;
    };

    TransitionContext(const Setup& setup, std::function<void(bool didComplete)> onComplete);

    QWidget* containerView() const { return container_; }
    ViewController* viewControllerForKey(Key key) const { return key == Key::From ? from_ : to_; }
    QWidget* viewForKey(Key key) const { return key == Key::From ? fromView_ : toView_; }
    /// Frames in container coordinates; an empty rect when the screen takes no part.
    QRect initialFrameForViewController(const ViewController* controller) const;
    QRect finalFrameForViewController(const ViewController* controller) const;

    bool isAnimated() const { return animated_; }
    /// True while an interaction controller holds the transition (paused or scrubbing).
    bool isInteractive() const { return interactive_; }
    bool transitionWasCancelled() const { return cancelled_; }
    bool isCompleted() const { return completed_; }
    /// Ends the transition; only the first call counts.
    void completeTransition(bool didComplete);

    // --- Reported by an interaction controller -------------------------------------------------
    void updateInteractiveTransition(double percentComplete);
    void pauseInteractiveTransition();
    void finishInteractiveTransition();
    void cancelInteractiveTransition();
    double percentComplete() const { return percent_; }

    /// The interruptible animator an interaction controller drives (set by the transition
    /// before it hands the context to the interaction controller).
    std::shared_ptr<ViewPropertyAnimator> interruptibleAnimator() const { return interruptibleAnimator_; }
    void setInterruptibleAnimator(std::shared_ptr<ViewPropertyAnimator> animator) { interruptibleAnimator_ = std::move(animator); }

private:
    QPointer<QWidget> container_;
    QPointer<ViewController> from_;
    QPointer<ViewController> to_;
    QPointer<QWidget> fromView_;
    QPointer<QWidget> toView_;
    Setup frames_;
    bool animated_;
    bool interactive_ = false;
    bool cancelled_ = false;
    bool completed_ = false;
    double percent_ = 0;
    std::shared_ptr<ViewPropertyAnimator> interruptibleAnimator_;
    std::function<void(bool)> onComplete_;
};
