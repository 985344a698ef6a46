#pragma once
#include <QPointF>

class PanGestureRecognizer;

/// Where a flick would come to rest: the location in the recogniser's own view plus its
/// velocity times m = (1 / (1 - r)) / 1000 with the normal scroll deceleration rate r = 0.998
/// (m = 0.5 s). Main thread only.
QPointF projectedLocation(const PanGestureRecognizer& recognizer);
