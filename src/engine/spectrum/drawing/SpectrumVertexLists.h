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

/// Walks the drawn values in order and keeps a value when it lies more than `minDiff` pixels
/// right of the last kept one, or is the last value; a skipped value's height is carried into
/// the next kept point (each kept point has the highest y since the last). In the octave modes
/// the list starts at (0, y(first value)) and ends at (backingWidth, y(last value)).
void vertexArrayFromData(const SpectrumPixelMapping& mapping, const float* values, size_t count, double minDiff,
                         std::vector<QPointF>& out);

/// The smoothed list: knots from vertexArrayFromData with 10 pixels spacing, a natural cubic
/// spline through them, sampled at x = 0, 2, 4, ... below the last knot's x and once at it.
/// `spline` is the caller's reusable work space.
void splineVertexArrayFromData(const SpectrumPixelMapping& mapping, const float* values, size_t count,
                               NaturalCubicSpline& spline, std::vector<QPointF>& knots, std::vector<QPointF>& out);

/// The triangle strip that fills between two lists paired by index: for every upper point
/// (x_i, lower y_i) then (x_i, upper y_i); the lower y is 0 when `lower` is null (fill down to
/// the bottom). Points beyond the end of `lower` also fill down to 0.
void triangulateVertexArray(const std::vector<QPointF>& upper, const std::vector<QPointF>* lower,
                            std::vector<QPointF>& strip);

}  // namespace SpectrumVertexLists
