/*
 * The rate 0.998 gives 1 / (1 - 0.998) = 500 and 500 / 1000 = 0.5. A press at (100, 200) moving at
 * (800, 0) is therefore projected to (500, 200).
 */
#include "ui/PanGestureProjection.h"

#include "platform/views/PanGestureRecognizer.h"

namespace {

constexpr double kNormalDecelerationRate = 0.998;

}  // namespace

QPointF projectedLocation(const PanGestureRecognizer& recognizer)
{
    const double multiplier = (1.0 / (1.0 - kNormalDecelerationRate)) / 1000.0;
    return recognizer.locationInView(recognizer.view()) + recognizer.velocityInView(recognizer.view()) * multiplier;
}
