#pragma once
#include <QRect>

#include <functional>

class QWidget;
class ViewPropertyAnimator;

/// Keyframes of the hearing-test transitions: a tween that runs inside a span of the whole
/// animation (relative start and length, 0..1 of its progress) and rests at its start value
/// before and at its end value after. Start values are taken when the tween is added.
/// Main thread only.
namespace HTTransitionKeyframes {

struct Span {
    double start = 0;
    double length = 1;
    /// The keyframe's own progress (0..1) at the animation's progress `progress`.
    double at(double progress) const;
};

void addFrame(ViewPropertyAnimator& animator, Span span, QWidget* view, const QRect& frame);
void addAlpha(ViewPropertyAnimator& animator, Span span, QWidget* view, double alpha);

}  // namespace HTTransitionKeyframes
