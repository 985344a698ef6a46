/*
 * Fills the frame's layers from one Input and the style, after emptying each layer so that a layer
 * not chosen this time draws nothing. Line layers keep pointers into the caller's vertex lists
 * rather than copies, so those lists must stay alive and unchanged while the frame is drawn. Fills
 * copy their geometry into triangle strips.
 */
#include "engine/spectrum/drawing/SpectrumGraphFrame.h"

#include "engine/spectrum/SpectrumAnalysis.h"
#include "engine/spectrum/drawing/SpectrumPixelMapping.h"
#include "engine/spectrum/drawing/SpectrumVertexLists.h"

namespace {

void setFill(SpectrumGraphFrame::Fill& fill, const std::vector<QPointF>& upper, const std::vector<QPointF>* lower,
             const QColor& color)
{
    SpectrumVertexLists::triangulateVertexArray(upper, lower, fill.strip);
    fill.color = color;
}

void setLine(SpectrumGraphFrame::Line& line, const std::vector<QPointF>& points, const QColor& color, double width)
{
    line.points = &points;
    line.color = color;
    line.width = width;
}

/// The first point with the greatest y.
const QPointF* highestPoint(const std::vector<QPointF>& points)
{
    // The strict comparison keeps the first of equal highs; an empty list answers null, so no peak
    // marker is made.
    const QPointF* best = nullptr;
    for (const QPointF& p : points) {
        if (!best || p.y() > best->y())
            best = &p;
    }
    return best;
}

}  // namespace

void SpectrumGraphFrame::build(const Input& in, const SpectrumStyle& style)
{
    holdBandFill.strip.clear();
    maximumFill.strip.clear();
    maximumLine.points = nullptr;
    minimumFill.strip.clear();
    minimumLine.points = nullptr;
    // Laying out no points is how the bars are emptied.
    bars.layout.layOut({}, in.backingWidth, false, in.markerPosition, nullptr);
    mainFill.strip.clear();
    mainLine.points = nullptr;
    peakMarker.lines.clear();
    touchMarker.lines.clear();

    barsType_ = in.graphType == 1 && SpectrumPixelMapping::isOctaveScale(in.scaleType);
    // A missing list reads as this empty one, so its layers come out empty instead of
    // dereferencing null.
    static const std::vector<QPointF> none;
    const std::vector<QPointF>& main = in.mainData ? *in.mainData : none;
    const std::vector<QPointF>& maxes = in.maxesData ? *in.maxesData : none;
    const std::vector<QPointF>& mins = in.minsData ? *in.minsData : none;

    if (!barsType_) {
        // The band is not gated on isMaxReady, unlike the held lines below.
        if (in.needFill && in.holdMinimum && in.holdMaximum)
            setFill(holdBandFill, maxes, &mins, style.supportFillColor);
        if (in.holdMaximum && in.isMaxReady) {
            // With the minimum also held, only the band is filled.
            if (in.needFill && !in.holdMinimum)
                setFill(maximumFill, maxes, nullptr, style.supportFillColor);
            setLine(maximumLine, maxes, style.supportChartColor, style.supportChartWidth);
        }
        if (in.holdMinimum && in.isMaxReady) {
            if (in.needFill && !in.holdMaximum)
                setFill(minimumFill, mins, nullptr, style.supportFillColor);
            setLine(minimumLine, mins, style.supportChartColor, style.supportChartWidth);
        }
    }

    if (barsType_) {
        const bool planks = in.holdMaximum && in.isMaxReady;
        bars.layout.layOut(main, in.backingWidth, in.scaleType == SpectrumAnalysis::SixthOctave, in.markerPosition,
                           planks ? &maxes : nullptr);
        bars.color = style.barsColor;
        bars.maxBarColor = style.maxBarColor;
        bars.planchesColor = style.planchesColor;
        // The plank width is not part of the style; the held-maximum line's width suits them.
        bars.plankWidth = style.supportChartWidth;
    } else {
        if (in.needFill && !in.holdMinimum)
            setFill(mainFill, main, nullptr, style.mainFillColor);
        setLine(mainLine, main, style.mainChartColor, style.mainChartWidth);
    }

    // The test is on graph type alone, so graph type 1 gets no peak marker even outside the octave
    // modes, where it draws lines; an invalid marker colour also turns it off.
    if (in.graphType != 1 && in.needPeakMarker && style.peakMarkerColor.isValid()) {
        if (const QPointF* peak = highestPoint(main)) {
            peakMarker.lines.emplace_back(peak->x(), 0.0, peak->x(), double(in.backingHeight));
            peakMarker.lines.emplace_back(0.0, peak->y(), double(in.backingWidth), peak->y());
            peakMarker.color = style.peakMarkerColor;
            peakMarker.width = style.peakMarkerWidth;
        }
    }

    // Unlike the bar highlight, which needs a position above 0, a position of exactly 0 still
    // draws this line.
    if (in.markerPosition >= 0) {
        touchMarker.lines.emplace_back(in.markerPosition, 0.0, in.markerPosition, double(in.backingHeight));
        touchMarker.color = style.markerColor;
        touchMarker.width = style.markerWidth;
    }
}
