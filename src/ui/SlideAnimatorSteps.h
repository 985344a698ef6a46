#pragma once
#include <QPointF>
#include <QList>
#include <QRect>

#include <utility>

class QWidget;
class TransitionContext;

/// Steps the slide and fade animators share. Main thread only.
namespace SlideAnimatorSteps {

/// The fallback when a transition lacks what an animator needs: the outgoing screen's view
/// stays at the frame the context gives it and the transition completes at once.
void completeWithoutAnimation(TransitionContext& context);

/// A picture of `view` added to the context's container (above what is there).
QWidget* addSnapshot(TransitionContext& context, QWidget* view);

/// `rect` of `view` (in its own coordinates) in the container's coordinates.
QRect inContainer(TransitionContext& context, QWidget* view, const QRect& rect);

/// `widget`'s frame with its centre moved to `centre`.
QRect centredAt(const QWidget* widget, const QPointF& centre);

/// The two phases of a split slide between SeparatedView screens.
struct SplitSlide {
    QWidget* incoming = nullptr;        // the incoming screen's view, hidden until the end
    QWidget* topPicture = nullptr;      // slides in to x 0 in the first phase
    QWidget* outgoingTop = nullptr;     // leaves to the left in the first phase
    QWidget* outgoingBottom = nullptr;  // leaves to the right in the second phase
    QList<std::pair<QWidget*, QRect>> secondPhaseMoves;  // pictures and where they go
    QList<QWidget*> temporary;          // views added for the transition, removed at the end
    double firstDuration = 0.5;
    double secondDuration = 0.5;
};

/// Runs the first phase, then (whether or not it ran to its end) the second, then shows the
/// incoming view, removes the temporary views and completes the transition.
void runSplitSlide(TransitionContext& context, const SplitSlide& slide);

}  // namespace SlideAnimatorSteps
