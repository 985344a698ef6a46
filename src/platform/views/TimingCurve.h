#pragma once
#include <functional>

/// Maps the linear time fraction of an animation (0..1) to its progress (0..1; a spring may
/// overshoot). Any thread (pure functions).
using TimingFunction = std::function<double(double)>;

namespace TimingCurve {

TimingFunction linear();
TimingFunction easeIn();
TimingFunction easeOut();
/// The platform's default curve for view animations.
TimingFunction easeInOut();

/// A damped spring that settles within the animation's duration: `dampingRatio` 1 settles
/// without overshoot, lower values oscillate; `initialVelocity` is the starting speed in
/// "whole distances per duration". Progress is exactly 1 at the end.
TimingFunction spring(double dampingRatio, double initialVelocity);

}  // namespace TimingCurve
