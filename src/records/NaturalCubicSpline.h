#pragma once
#include <QList>
#include <QPointF>

/// The natural cubic spline through points with ascending x: it passes through every point and
/// has zero second derivative at both ends. Fewer than two points give a constant (or 0).
/// A value type; any thread.
class NaturalCubicSpline {
public:
    explicit NaturalCubicSpline(const QList<QPointF>& points);
    /// The spline at `x`; outside the points it continues the end pieces.
    double operator()(double x) const;

private:
    QList<QPointF> points_;
    QList<double> secondDerivatives_;
};
