#pragma once
#include <QObject>

#include <memory>

#include "platform/views/Transitioning.h"

class TransitionContext;

/// An interaction controller that drives a transition by its completed fraction, through the
/// animator's interruptible animator: a gesture pauses it, moves it to a percentage, and
/// finishes it (runs on to the end) or cancels it (runs back to the start, and the transition
/// reports itself cancelled). Without an interruptible animator the transition simply runs.
/// After the transition has ended every call does nothing.
/// Main thread only.
class PercentDrivenInteractiveTransition : public QObject, public InteractiveTransitioning {
    Q_OBJECT
public:
    using QObject::QObject;

    void startInteractiveTransition(const std::shared_ptr<TransitionContext>& context) override;

    /// The driven fraction, 0..1; 0 when no transition is running.
    double percentComplete() const;
    void updateInteractiveTransition(double percentComplete);
    void pauseInteractiveTransition();
    void finishInteractiveTransition();
    void cancelInteractiveTransition();

private:
    std::weak_ptr<TransitionContext> context_;
};
