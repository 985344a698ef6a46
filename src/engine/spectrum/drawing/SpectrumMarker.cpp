#include "engine/spectrum/drawing/SpectrumMarker.h"

namespace SpectrumMarker {

float snappedPosition(const std::vector<QPointF>& points, bool octaveMode, float current, float x)
{
    if (points.size() < 2)
        return current;
    if (x <= 0)
        return kHidden;
    // In the octave modes the first and last points are the added end points; the bars are
    // P[1] .. P[n].
    const size_t lastBar = points.size() - 2;
    if (octaveMode && x <= points[1].x())
        return kHidden;
    if (x >= points.back().x() || (octaveMode && x >= points[lastBar].x()))
        return float(octaveMode ? points[lastBar].x() : points.back().x());

    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const double left = points[i].x();
        const double right = points[i + 1].x();
        if (left <= x && x < right)
            return float((x - left < right - x) ? left : right);
    }
    return current;
}

}  // namespace SpectrumMarker
