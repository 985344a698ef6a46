#pragma once
#include <QPointF>

#include <vector>

// The touch marker of the spectrum plot: a vertical line at a pixel x that snaps to the points
// of the drawn spectrum. Its position is a pixel x, or kHidden.
// Any thread.
namespace SpectrumMarker {

constexpr float kHidden = -1.0f;

/// Where the marker goes when the user points at pixel x (`setMarkerAt:`), given the drawn
/// spectrum's vertex list and the current position:
/// - fewer than two points: unchanged;
/// - x <= 0, or (octave modes) x at or left of the first bar P[1]: hidden;
/// - x at or right of the last point, or (octave modes) of the last bar P[n]: the last bar
///   (octave modes) or the last point;
/// - on a point: that point; between two points: the nearer one, the right one at equal
///   distance.
float snappedPosition(const std::vector<QPointF>& points, bool octaveMode, float current, float x);

}  // namespace SpectrumMarker
