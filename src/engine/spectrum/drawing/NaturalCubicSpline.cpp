#include "engine/spectrum/drawing/NaturalCubicSpline.h"

void NaturalCubicSpline::fit(const std::vector<QPointF>& points)
{
    x_.clear();
    y_.clear();
    for (const QPointF& p : points) {
        if (!x_.empty() && !(p.x() > x_.back()))
            continue;
        x_.push_back(p.x());
        y_.push_back(p.y());
    }
    const size_t n = x_.size();
    secondDerivative_.assign(n, 0.0);
    work_.assign(n, 0.0);
    segment_ = 0;
    if (n < 3)
        return;  // a line (or a point): all second derivatives stay zero

    // Tridiagonal system for the inner second derivatives M_1 .. M_{n-2}, with M_0 = M_{n-1} = 0:
    // h_{i-1} M_{i-1} + 2 (h_{i-1} + h_i) M_i + h_i M_{i+1} = 6 (slope_i - slope_{i-1}).
    // Solved by the Thomas algorithm: forward sweep into work_ (the upper factors) and
    // secondDerivative_ (the right-hand sides), then back substitution.
    for (size_t i = 1; i + 1 < n; ++i) {
        const double hPrev = x_[i] - x_[i - 1];
        const double hNext = x_[i + 1] - x_[i];
        const double rhs = 6.0 * ((y_[i + 1] - y_[i]) / hNext - (y_[i] - y_[i - 1]) / hPrev);
        const double diagonal = 2.0 * (hPrev + hNext) - hPrev * work_[i - 1];
        work_[i] = hNext / diagonal;
        secondDerivative_[i] = (rhs - hPrev * secondDerivative_[i - 1]) / diagonal;
    }
    secondDerivative_[n - 1] = 0.0;
    for (size_t i = n - 2; i >= 1; --i)
        secondDerivative_[i] -= work_[i] * secondDerivative_[i + 1];
}

double NaturalCubicSpline::valueAt(double x) const
{
    const size_t n = x_.size();
    if (n == 1)
        return y_[0];
    if (segment_ + 1 >= n || x < x_[segment_])
        segment_ = 0;
    while (segment_ + 2 < n && x > x_[segment_ + 1])
        ++segment_;
    const size_t i = segment_;
    const double h = x_[i + 1] - x_[i];
    const double a = (x_[i + 1] - x) / h;
    const double b = (x - x_[i]) / h;
    return a * y_[i] + b * y_[i + 1]
           + ((a * a * a - a) * secondDerivative_[i] + (b * b * b - b) * secondDerivative_[i + 1]) * h * h / 6.0;
}
