/*
 * Builds the keyframe tweens that the hearing-test transitions add to a ViewPropertyAnimator. Each
 * tween reads its view's geometry or alpha when it is added. On every progress tick it maps the
 * animator's progress through its Span and blends from that start value toward the target.
 */
#include "hearing/screens/flow/HTTransitionKeyframes.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

#include "platform/views/ViewPropertyAnimator.h"
#include "platform/views/ViewTools.h"

namespace HTTransitionKeyframes {

double Span::at(double progress) const
{
    // A zero or negative length becomes a step instead of a division by zero: 0 before start, 1
    // from start on.
    if (length <= 0)
        return progress >= start ? 1.0 : 0.0;
    // Example: start 0.2 and length 0.5 at progress 0.45 give 0.5; below 0.2 it rests at 0, past
    // 0.7 at 1.
    return std::clamp((progress - start) / length, 0.0, 1.0);
}

void addFrame(ViewPropertyAnimator& animator, Span span, QWidget* view, const QRect& frame)
{
    const QRect from = view->geometry();
    // The animator drops the tween with its view, so the view is alive whenever it applies.
    animator.addAnimation(
        [view, span, from, frame](double progress) {
            const double p = span.at(progress);
            // Rounds each blended edge to whole pixels, halves away from zero: x going from 10 to
            // 15 at p 0.5 gives 12.5, set as 13.
            auto mix = [p](int a, int b) { return int(std::lround(a + (b - a) * p)); };
            view->setGeometry(mix(from.x(), frame.x()), mix(from.y(), frame.y()), mix(from.width(), frame.width()),
                               mix(from.height(), frame.height()));
        },
        view);
}

void addAlpha(ViewPropertyAnimator& animator, Span span, QWidget* view, double alpha)
{
    const double from = ViewTools::alpha(view);
    animator.addAnimation(
        [view, span, from, alpha](double progress) { ViewTools::setAlpha(view, from + (alpha - from) * span.at(progress)); },
        view);
}

}  // namespace HTTransitionKeyframes
