#include "platform/views/TimingCurve.h"

#include <algorithm>
#include <cmath>

namespace {

// Cubic Bezier timing curve through (0,0), (x1,y1), (x2,y2), (1,1), the way view animations
// describe ease curves. Solves x(s) = t by Newton steps with a bisection fallback.
TimingFunction cubicBezier(double x1, double y1, double x2, double y2)
{
    return [=](double t) {
        t = std::clamp(t, 0.0, 1.0);
        auto bezier = [](double a, double b, double s) {
            const double u = 1 - s;
            return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
        };
        auto slope = [](double a, double b, double s) {
            const double u = 1 - s;
            return 3 * u * u * a + 6 * u * s * (b - a) + 3 * s * s * (1 - b);
        };
        double s = t;
        for (int i = 0; i < 8; ++i) {
            const double error = bezier(x1, x2, s) - t;
            const double d = slope(x1, x2, s);
            if (std::abs(error) < 1e-7 || std::abs(d) < 1e-6)
                break;
            s = std::clamp(s - error / d, 0.0, 1.0);
        }
        if (std::abs(bezier(x1, x2, s) - t) > 1e-5) {
            double lo = 0, hi = 1;
            for (int i = 0; i < 40; ++i) {
                s = (lo + hi) / 2;
                (bezier(x1, x2, s) < t ? lo : hi) = s;
            }
        }
        return bezier(y1, y2, s);
    };
}

}  // namespace

namespace TimingCurve {

TimingFunction linear()
{
    return [](double t) { return std::clamp(t, 0.0, 1.0); };
}

TimingFunction easeIn()
{
    return cubicBezier(0.42, 0.0, 1.0, 1.0);
}

TimingFunction easeOut()
{
    return cubicBezier(0.0, 0.0, 0.58, 1.0);
}

TimingFunction easeInOut()
{
    return cubicBezier(0.42, 0.0, 0.58, 1.0);
}

TimingFunction spring(double dampingRatio, double initialVelocity)
{
    // Under-damped oscillator x(t) = 1 - e^(-z w t) (cos(wd t) + ((z w - v) / wd) sin(wd t)),
    // in normalised time, with w chosen so the envelope has decayed to 0.1 % at t = 1. The
    // residue at t = 1 is spread over the curve so that it ends exactly at 1.
    const double zeta = std::clamp(dampingRatio, 0.05, 1.0);
    const double omega = std::log(1000.0) / zeta;
    const double dampedOmega = omega * std::sqrt(std::max(1e-6, 1 - zeta * zeta));
    auto raw = [=](double t) {
        const double envelope = std::exp(-zeta * omega * t);
        return 1 - envelope * (std::cos(dampedOmega * t)
                               + ((zeta * omega - initialVelocity) / dampedOmega) * std::sin(dampedOmega * t));
    };
    const double end = raw(1.0);
    return [=](double t) {
        t = std::clamp(t, 0.0, 1.0);
        return raw(t) / end;
    };
}

}  // namespace TimingCurve
