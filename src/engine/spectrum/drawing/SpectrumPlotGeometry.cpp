/*
 * Keeps the plot's vertex lists and cached x positions and answers look-ups by pixel. Every step
 * goes through a SpectrumPixelMapping that is rebuilt from the stored size and area and from the
 * analysis's current scale type. rebuildVertexLists turns the analysis's three curves into
 * polylines, and setMarkerAt snaps to the main list from that rebuild. The look-ups by x read the
 * analysis's curves directly and index them all by the processed spectrum's length.
 */
#include "engine/spectrum/drawing/SpectrumPlotGeometry.h"

#include "engine/spectrum/drawing/SpectrumMarker.h"
#include "engine/spectrum/drawing/SpectrumVertexLists.h"

SpectrumPlotGeometry::SpectrumPlotGeometry(const SpectrumAnalysis& analysis) : analysis_(analysis) {}

void SpectrumPlotGeometry::setBackingSize(int backingWidth, int backingHeight)
{
    backingWidth_ = backingWidth;
    backingHeight_ = backingHeight;
}

SpectrumPixelMapping SpectrumPlotGeometry::mapping() const
{
    return SpectrumPixelMapping(backingWidth_, backingHeight_, analysis_.scaleType(), area_);
}

const std::vector<double>& SpectrumPlotGeometry::xPositionsFor(const SpectrumPixelMapping& map, size_t count)
{
    // Height and level range do not move any x, so only the count, the width and the scale type
    // make the cache stale.
    if (count != preparedCount_ || map.backingWidth() != preparedWidth_ || map.scaleType() != preparedScaleType_) {
        SpectrumVertexLists::prepareXPositions(map, count, xPositions_);
        preparedCount_ = count;
        preparedWidth_ = map.backingWidth();
        preparedScaleType_ = map.scaleType();
    }
    return xPositions_;
}

void SpectrumPlotGeometry::rebuildVertexLists(bool smooth)
{
    const SpectrumPixelMapping map = mapping();
    const auto build = [&](const std::vector<float>& values, std::vector<QPointF>& out) {
        // The three curves share one cache, so curves of different lengths prepare it again in
        // turn; each reference is used before the next call refills the vector.
        const std::vector<double>& xs = xPositionsFor(map, values.size());
        if (smooth)
            SpectrumVertexLists::splineVertexArrayFromData(map, xs, values.data(), values.size(), spline_, splineKnots_, out);
        else
            SpectrumVertexLists::vertexArrayFromData(map, xs, values.data(), values.size(),
                                                     SpectrumVertexLists::kPlainMinDiff, out);
    };
    build(analysis_.fftData(), mainData_);
    build(analysis_.maxData(), maxesData_);
    build(analysis_.minData(), minsData_);
}

void SpectrumPlotGeometry::setMarkerAt(float x)
{
    currentSelectedX_ = x;
    // Snapping reads mainData_, the list from the last rebuildVertexLists, and not the analysis's
    // newest values.
    markerPosition_ = SpectrumMarker::snappedPosition(mainData_, mapping().isOctaveMode(), markerPosition_, x);
}

double SpectrumPlotGeometry::getScale() const
{
    return mapping().getScale();
}

double SpectrumPlotGeometry::getFreqForX(double x) const
{
    return mapping().getFreqForX(x, analysis_.fftData().size());
}

size_t SpectrumPlotGeometry::getIndexForX(double x) const
{
    return mapping().getIndexForX(x, analysis_.fftData().size());
}

double SpectrumPlotGeometry::getFreqMaximumForX(double x) const
{
    if (!mapping().isOctaveMode())
        return getFreqForX(x);
    const QList<Octave> bands = analysis_.getCurrentOctaves();
    const size_t index = getIndexForX(x);
    // The index is clamped against the processed spectrum's length and not against the band list,
    // so an index past the bands gives 0 Hz.
    return index < size_t(bands.size()) ? bands[qsizetype(index)].midFreq : 0.0;
}

std::optional<SpectrumAnalysis::Peak> SpectrumPlotGeometry::getValueByX(double x) const
{
    const std::vector<float>& values = analysis_.fftData();
    const size_t index = getIndexForX(x);
    // getIndexForX clamps to the last value and gives 0 when there are none, so this fails only
    // for an empty spectrum.
    if (index >= values.size())
        return std::nullopt;
    return SpectrumAnalysis::Peak{values[index], float(getFreqMaximumForX(x))};
}

SpectrumAnalysis::Peak SpectrumPlotGeometry::getValueMaximumByX(double x) const
{
    return valueOfCurveByX(analysis_.maxData(), x);
}

SpectrumAnalysis::Peak SpectrumPlotGeometry::getValueMinimumByX(double x) const
{
    return valueOfCurveByX(analysis_.minData(), x);
}

SpectrumAnalysis::Peak SpectrumPlotGeometry::valueOfCurveByX(const std::vector<float>& curve, double x) const
{
    const size_t index = getIndexForX(x);
    // A held curve shorter than the processed spectrum gives volume 0 past its end.
    return {index < curve.size() ? curve[index] : 0.0f, float(getFreqMaximumForX(x))};
}
