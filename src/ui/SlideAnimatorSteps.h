#pragma once
#include <QPointF>
#include <QRect>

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

}  // namespace SlideAnimatorSteps
