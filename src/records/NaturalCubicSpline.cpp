/*
 * Computes a natural cubic spline once in the constructor and then evaluates it cheaply. The
 * constructor solves a tridiagonal system for the inner second derivatives, using a forward sweep
 * and then back substitution. operator() finds the interval by binary search and adds a cubic
 * correction, built from the interval's two end second derivatives, to the straight line between
 * the interval's points. The points are kept as given, so x must already ascend.
 */
#include "records/NaturalCubicSpline.h"

#include <algorithm>

NaturalCubicSpline::NaturalCubicSpline(const QList<QPointF>& points) : points_(points)
{
    const qsizetype n = points_.size();
    secondDerivatives_.fill(0.0, n);
    // With fewer than three points there is no inner point, so every second derivative stays 0.
    // Two points then evaluate as the straight line through them.
    if (n < 3)
        return;
    // Tridiagonal system for the inner second derivatives (Thomas algorithm), ends fixed at 0.
    QList<double> upper(n, 0.0);
    for (qsizetype i = 1; i < n - 1; ++i) {
        const double hPrev = points_[i].x() - points_[i - 1].x();
        const double hNext = points_[i + 1].x() - points_[i].x();
        const double slopes = (points_[i + 1].y() - points_[i].y()) / hNext - (points_[i].y() - points_[i - 1].y()) / hPrev;
        // Diagonal after eliminating the row below; upper[0] stays 0, so the first inner row is
        // used unchanged.
        const double pivot = 2.0 * (hPrev + hNext) - hPrev * upper[i - 1];
        upper[i] = hNext / pivot;
        secondDerivatives_[i] = (6.0 * slopes - hPrev * secondDerivatives_[i - 1]) / pivot;
    }
    // Back substitution; the last second derivative is never touched and stays 0, the natural end
    // condition.
    for (qsizetype i = n - 2; i >= 1; --i)
        secondDerivatives_[i] -= upper[i] * secondDerivatives_[i + 1];
}

double NaturalCubicSpline::operator()(double x) const
{
    const qsizetype n = points_.size();
    if (n == 0)
        return 0.0;
    if (n == 1)
        return points_.front().y();
    // Searching only [begin + 1, end - 1) keeps k in 0..n-2. An x before the first point uses the
    // first piece, and one after the last point uses the last piece.
    const auto after = std::upper_bound(points_.begin() + 1, points_.end() - 1, x,
                                        [](double value, const QPointF& p) { return value < p.x(); });
    const qsizetype k = std::distance(points_.begin(), after) - 1;
    const QPointF& a = points_[k];
    const QPointF& b = points_[k + 1];
    const double h = b.x() - a.x();
    // Example (0,0),(1,1),(2,0): the middle second derivative is 6·(-2)/4 = -3. At x 0.5, t = u =
    // 0.5, which gives 0.5 + (0.125 - 0.5)·(-3)/6 = 0.6875.
    const double t = (x - a.x()) / h;
    const double u = 1.0 - t;
    return u * a.y() + t * b.y()
           + ((u * u * u - u) * secondDerivatives_[k] + (t * t * t - t) * secondDerivatives_[k + 1]) * h * h / 6.0;
}
