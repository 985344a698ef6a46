#pragma once
#include <QLineF>
#include <QPointF>

#include <optional>
#include <vector>

// The bar graph of the octave modes, laid out over an octave vertex list P whose first and last
// points are the added end points, so the bars stand at P[1] .. P[n], n = |P| - 2.
//
// - Gap g: 2 pixels in the one-sixth-octave mode, 4 otherwise; width w = (W - (n - 1) g) / n.
// - Bar k spans left = max(0, ceil(x - w/2)) .. right = min(W, floor(x + w/2)) from y = 0 to its y.
// - The highlighted bar (drawn in the highest-bar colour): the bar under the marker when the
//   marker is shown on a bar centre; otherwise, walking left to right with a threshold that
//   starts at the truncated y of P[0], every bar higher than the threshold takes over and sets
//   the threshold to its own truncated y (so among bars of equal whole-pixel height the
//   rightmost wins). None when no bar qualifies.
// - Planks: for every bar a horizontal line (left, H)..(right, H), H the y of the same-index
//   point of the plank list (the held maximum).
//
// Any thread.
struct SpectrumBarRect {
    int left = 0;
    int right = 0;
    double top = 0;  // the bar's y; the bottom is y = 0
};

struct SpectrumBarsLayout {
    double gap = 0;
    double width = 0;
    std::vector<SpectrumBarRect> bars;
    std::optional<size_t> highlighted;  // index into bars
    std::vector<QLineF> planks;

    /// Lays the bars out over `points` in a drawable `backingWidth` pixels wide. Fewer than three
    /// points give no bars. `markerPosition` is the touch marker's x (hidden when not above 0);
    /// `plankPoints` the held-maximum list, or null for no planks.
    void layOut(const std::vector<QPointF>& points, int backingWidth, bool sixthOctave, float markerPosition,
                const std::vector<QPointF>* plankPoints);

    /// Pixels between bars: 2 in the one-sixth-octave mode, 4 otherwise.
    static double getBarSpace(bool sixthOctave);
};
