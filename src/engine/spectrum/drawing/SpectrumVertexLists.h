#pragma once
#include <QPointF>

#include <cstddef>
#include <vector>

#include "engine/spectrum/drawing/SpectrumPixelMapping.h"

class NaturalCubicSpline;

// The vertex lists the plot draws: the spectrum, the held maximum and the held minimum as
// polylines in drawable pixels (SpectrumPixelMapping), thinned to at most about one vertex per
// `minDiff` pixels whatever the FFT size. Each builder clears and refills `out`, so a list kept
// between ticks allocates only when it grows.
//
// Any thread.
namespace SpectrumVertexLists {

/// The display tick's spacing of plain lists and of the knots of smoothed lists, pixels.
constexpr double kPlainMinDiff = 2.0;
constexpr double kSplineKnotMinDiff = 10.0;
/// Pixels between samples of a smoothed list.
constexpr double kSplineSampleStep = 2.0;

/// The x of each of `count` values (SpectrumPixelMapping::xForIndex), not a number for values
/// that are not drawn. The positions depend only on the width, the scale and the count, so they
/// are prepared once for them rather than on every tick.
void prepareXPositions(const SpectrumPixelMapping& mapping, size_t count, std::vector<double>& xPositions);

/// Walks the drawn values in order and keeps a value when it lies more than `minDiff` pixels
/// right of the last kept one, or is the last value; a skipped value's height is carried into
/// the next kept point (each kept point has the highest y since the last). In the octave modes
/// the list starts at (0, y(first value)) and ends at (backingWidth, y(last value)).
/// `xPositions` are the prepared positions of the `count` values.
void vertexArrayFromData(const SpectrumPixelMapping& mapping, const std::vector<double>& xPositions,
                         const float* values, size_t count, double minDiff, std::vector<QPointF>& out);

/// The smoothed list: knots from vertexArrayFromData with 10 pixels spacing, a natural cubic
/// spline through them, sampled at x = 0, 2, 4, ... below the last knot's x and once at it.
/// `spline` and `knots` are the caller's reusable work space.
void splineVertexArrayFromData(const SpectrumPixelMapping& mapping, const std::vector<double>& xPositions,
                               const float* values, size_t count, NaturalCubicSpline& spline,
                               std::vector<QPointF>& knots, std::vector<QPointF>& out);

/// The triangle strip that fills between two lists paired by index: for every upper point
/// (x_i, lower y_i) then (x_i, upper y_i); the lower y is 0 when `lower` is null (fill down to
/// the bottom). Points beyond the end of `lower` also fill down to 0.
void triangulateVertexArray(const std::vector<QPointF>& upper, const std::vector<QPointF>* lower,
                            std::vector<QPointF>& strip);

}  // namespace SpectrumVertexLists
