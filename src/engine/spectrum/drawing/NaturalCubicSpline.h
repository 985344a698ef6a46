#pragma once
#include <QPointF>

#include <vector>

// A natural cubic spline through points of strictly rising x: twice differentiable, with zero
// second derivative at both ends. Fitting keeps its work arrays, so refitting a list of the
// same length allocates nothing.
//
// Any thread; one instance per thread.
class NaturalCubicSpline {
public:
    /// Fits the spline through `points`. Points whose x does not rise above the previous kept
    /// point's x are left out (the curve must be a function of x).
    void fit(const std::vector<QPointF>& points);

    /// Number of knots kept by the last fit.
    size_t knotCount() const { return x_.size(); }

    /// The spline's value at `x`; outside the knots the end cubic pieces are extended.
    /// Calls with rising x reuse the last segment search. Needs at least one knot.
    double valueAt(double x) const;

private:
    std::vector<double> x_, y_;
    std::vector<double> secondDerivative_;
    std::vector<double> work_;  // forward-sweep factors of the tridiagonal solve
    mutable size_t segment_ = 0;
};
