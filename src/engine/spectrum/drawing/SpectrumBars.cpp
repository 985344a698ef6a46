/*
 * Lays the octave bars out as whole-pixel spans around the inner points of the vertex list, picks
 * the bar to highlight and adds a held-maximum plank over each bar.
 */
#include "engine/spectrum/drawing/SpectrumBars.h"

#include <algorithm>
#include <cmath>

double SpectrumBarsLayout::getBarSpace(bool sixthOctave)
{
    return sixthOctave ? 2.0 : 4.0;
}

void SpectrumBarsLayout::layOut(const std::vector<QPointF>& points, int backingWidth, bool sixthOctave,
                                float markerPosition, const std::vector<QPointF>* plankPoints)
{
    bars.clear();
    planks.clear();
    highlighted.reset();
    if (points.size() < 3)
        return;

    const size_t n = points.size() - 2;
    gap = getBarSpace(sixthOctave);
    // Example: 10 bars in 1000 pixels with gap 4 give (1000 - 9 * 4) / 10 = 96.4 pixels each.
    width = (backingWidth - double(n - 1) * gap) / double(n);
    const double halfWidth = width / 2;

    // Because the threshold starts at the left end point's truncated y, a bar no higher than that
    // is never highlighted.
    double threshold = std::trunc(points[0].y());
    for (size_t k = 0; k < n; ++k) {
        const QPointF& p = points[k + 1];
        const int left = std::max(0, int(std::ceil(p.x() - halfWidth)));
        const int right = std::min(backingWidth, int(std::floor(p.x() + halfWidth)));
        bars.push_back({left, right, p.y()});

        // The marker snaps to bar centres, so it names a bar by its exact (float) x.
        if (markerPosition > 0 && markerPosition == float(p.x()))
            highlighted = k;
    }
    if (!highlighted) {
        for (size_t k = 0; k < n; ++k) {
            if (bars[k].top > threshold) {
                highlighted = k;
                threshold = std::trunc(bars[k].top);
            }
        }
    }

    if (plankPoints) {
        // A plank list shorter than the points gives planks only for the bars it reaches.
        for (size_t k = 0; k < n && k + 1 < plankPoints->size(); ++k) {
            const double h = (*plankPoints)[k + 1].y();
            planks.emplace_back(bars[k].left, h, bars[k].right, h);
        }
    }
}
