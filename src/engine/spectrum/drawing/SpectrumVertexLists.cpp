/*
 * Builds the plot's polylines from value arrays. prepareXPositions computes each value's x once.
 * vertexArrayFromData thins the values to kept points, and each kept point carries the highest
 * height skipped before it. splineVertexArrayFromData samples a spline through such knots, and
 * triangulateVertexArray turns polylines into a fill strip. Every builder clears and refills a
 * vector owned by the caller.
 */
#include "engine/spectrum/drawing/SpectrumVertexLists.h"

#include <algorithm>
#include <cmath>

#include "engine/spectrum/drawing/NaturalCubicSpline.h"

namespace SpectrumVertexLists {

namespace {
constexpr double kNoPointYet = -100.0;      // left of any pixel, so the first drawn value is kept
constexpr double kNoRunningTop = -10000.0;  // below any drawn height

/// The higher of two heights; a height that is not a number wins, so a broken level reaches the
/// list (and the painter, which refuses the frame) instead of vanishing.
double higher(double a, double b)
{
    return (std::isnan(a) || std::isnan(b)) ? std::nan("") : std::max(a, b);
}
}  // namespace

void prepareXPositions(const SpectrumPixelMapping& mapping, size_t count, std::vector<double>& xPositions)
{
    xPositions.resize(count);
    bool isFirstDrawn = true;
    for (size_t i = 0; i < count; ++i) {
        if (!mapping.isDrawn(i, count)) {
            xPositions[i] = std::nan("");
            continue;
        }
        xPositions[i] = mapping.xForIndex(i, count, isFirstDrawn);
        isFirstDrawn = false;
    }
}

void vertexArrayFromData(const SpectrumPixelMapping& mapping, const std::vector<double>& xPositions,
                         const float* values, size_t count, double minDiff, std::vector<QPointF>& out)
{
    out.clear();
    // Positions prepared for another count would not line up with the values, so the list stays
    // empty.
    if (count == 0 || xPositions.size() != count)
        return;
    const bool octave = mapping.isOctaveMode();
    if (octave)
        out.emplace_back(0.0, mapping.yForValue(values[0]));

    double lastX = kNoPointYet;
    double runningTop = kNoRunningTop;
    for (size_t i = 0; i < count; ++i) {
        const double x = xPositions[i];
        if (std::isnan(x))
            continue;  // not drawn
        const double y = mapping.yForValue(values[i]);
        // Example with minDiff 2 and positions 0, 0.9, 1.8, 2.7: 0 is kept (0 + 100 > 2), 0.9 and
        // 1.8 are skipped with their heights held in runningTop, and 2.7 is kept with the highest
        // of the last three heights. The last value is kept even when it lies closer than minDiff.
        if (x - lastX > minDiff || i == count - 1) {
            out.emplace_back(x, higher(runningTop, y));
            lastX = x;
            runningTop = kNoRunningTop;
        } else {
            runningTop = higher(runningTop, y);
        }
    }

    if (octave)
        out.emplace_back(double(mapping.backingWidth()), mapping.yForValue(values[count - 1]));
}

void splineVertexArrayFromData(const SpectrumPixelMapping& mapping, const std::vector<double>& xPositions,
                               const float* values, size_t count, NaturalCubicSpline& spline,
                               std::vector<QPointF>& knots, std::vector<QPointF>& out)
{
    vertexArrayFromData(mapping, xPositions, values, count, kSplineKnotMinDiff, knots);
    out.clear();
    if (knots.empty())
        return;
    spline.fit(knots);
    const double lastX = knots.back().x();
    // The first knot sits at x = 0 in every mode (the first drawn value, or the lead-in point of
    // the octave modes), so sampling from 0 starts on the knots. The extra sample at lastX ends
    // the curve exactly on the last knot.
    for (double x = 0; x < lastX; x += kSplineSampleStep)
        out.emplace_back(x, spline.valueAt(x));
    out.emplace_back(lastX, spline.valueAt(lastX));
}

void triangulateVertexArray(const std::vector<QPointF>& upper, const std::vector<QPointF>* lower,
                            std::vector<QPointF>& strip)
{
    strip.clear();
    for (size_t i = 0; i < upper.size(); ++i) {
        // Lower points are matched by index, not by x.
        const double bottom = (lower && i < lower->size()) ? (*lower)[i].y() : 0.0;
        strip.emplace_back(upper[i].x(), bottom);
        strip.push_back(upper[i]);
    }
}

}  // namespace SpectrumVertexLists
