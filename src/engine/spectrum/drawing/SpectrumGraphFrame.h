#pragma once
#include <QColor>
#include <QLineF>
#include <QPointF>

#include <optional>
#include <vector>

#include "engine/spectrum/drawing/SpectrumBars.h"
#include "engine/spectrum/drawing/SpectrumStyle.h"

// Everything one graph frame of the spectrum plot draws, in drawing order, as plain geometry in
// drawable pixels (origin bottom left, y upward) on a transparent background:
//   1. with fill and both holds: the band between the held maximum and minimum (support fill);
//   2. the held maximum (when held and ready): its fill down to 0 (fill without the minimum
//      hold) and its line (support colour and width);
//   3. the held minimum, the same way (fill without the maximum hold);
//   4. the spectrum: bars (octave modes with graph type 1; planks at the held maximum when held
//      and ready), or its fill down to 0 (fill without the minimum hold) and its line;
//   5. the peak marker (not for bars, when asked for): a vertical and a horizontal line through
//      the first highest point of the spectrum;
//   6. the touch marker, when shown: a vertical line at its position.
// Building reuses the vectors of the previous frame.
// Any thread.
class SpectrumGraphFrame {
public:
    struct Fill {
        std::vector<QPointF> strip;  // triangle strip, pairs (x, lower y), (x, upper y)
        QColor color;
    };
    struct Line {
        const std::vector<QPointF>* points = nullptr;  // a vertex list of the caller; null: none
        QColor color;
        double width = 0;
    };
    struct Lines {
        std::vector<QLineF> lines;
        QColor color;
        double width = 0;
    };
    struct Bars {
        SpectrumBarsLayout layout;
        QColor color;
        QColor maxBarColor;
        QColor planchesColor;
        double plankWidth = 0;
    };

    /// What the frame is built from: the vertex lists of the last tick and the plot's state.
    struct Input {
        int backingWidth = 0;
        int backingHeight = 0;
        int scaleType = 0;
        int graphType = 0;  // 1 draws bars in the octave modes
        bool needFill = false;
        bool holdMaximum = false;
        bool holdMinimum = false;
        bool isMaxReady = false;
        bool needPeakMarker = false;
        float markerPosition = -1;
        const std::vector<QPointF>* mainData = nullptr;
        const std::vector<QPointF>* maxesData = nullptr;
        const std::vector<QPointF>* minsData = nullptr;
    };

    void build(const Input& input, const SpectrumStyle& style);

    // Layers in drawing order; an empty fill, a line without points, an empty bar layout or an
    // empty marker list draws nothing.
    Fill holdBandFill;
    Fill maximumFill;
    Line maximumLine;
    Fill minimumFill;
    Line minimumLine;
    Bars bars;
    Fill mainFill;
    Line mainLine;
    Lines peakMarker;
    Lines touchMarker;

    /// Whether the spectrum is drawn as bars (graph type 1 in an octave mode).
    bool isBarsType() const { return barsType_; }

private:
    bool barsType_ = false;
};
