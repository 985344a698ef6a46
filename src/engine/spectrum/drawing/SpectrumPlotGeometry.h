#pragma once
#include <QPointF>

#include <optional>
#include <vector>

#include "engine/spectrum/AreaParams.h"
#include "engine/spectrum/SpectrumAnalysis.h"
#include "engine/spectrum/drawing/NaturalCubicSpline.h"
#include "engine/spectrum/drawing/SpectrumPixelMapping.h"

// The plot's geometry between two display ticks: the vertex lists of the spectrum and of the
// held maximum and minimum, the touch marker, and the look-ups from a pixel x back to a
// frequency and the values there (used by the container to answer touches and the marker).
// It reads the results of the analysis it is made with; all positions are drawable pixels
// (SpectrumPixelMapping).
//
// Main thread (owned by the plot, beside its analysis).
class SpectrumPlotGeometry {
public:
    explicit SpectrumPlotGeometry(const SpectrumAnalysis& analysis);

    void setBackingSize(int backingWidth, int backingHeight);
    int backingWidth() const { return backingWidth_; }
    int backingHeight() const { return backingHeight_; }
    void setAreaParams(AreaParams area) { area_ = area; }
    AreaParams areaParams() const { return area_; }
    /// The mapping of the current size, range and scale.
    SpectrumPixelMapping mapping() const;

    /// Rebuilds the three vertex lists from the analysis's last results: smoothed (spline) lists
    /// when `smooth`, else plain lists with 2 pixels spacing.
    void rebuildVertexLists(bool smooth);
    const std::vector<QPointF>& mainData() const { return mainData_; }
    const std::vector<QPointF>& maxesData() const { return maxesData_; }
    const std::vector<QPointF>& minsData() const { return minsData_; }

    // ---- touch marker ----

    /// Remembers x as the current selected x and snaps the marker to the spectrum's points
    /// (SpectrumMarker::snappedPosition).
    void setMarkerAt(float x);
    /// The marker's x, or -1 when hidden.
    float markerPosition() const { return markerPosition_; }
    bool isMarkerVisible() const { return markerPosition_ > 0; }
    /// The last x given to setMarkerAt (0 before any).
    float getCurrentX() const { return currentSelectedX_; }

    // ---- look-ups by pixel x ----

    double getScale() const;
    /// Hz (linear, logarithmic) or a fractional band index (octave modes).
    double getFreqForX(double x) const;
    /// Index into the processed spectrum, clamped to its range.
    size_t getIndexForX(double x) const;
    /// Octave modes: the centre of the band under x (0 past the last band); otherwise the
    /// frequency under x.
    double getFreqMaximumForX(double x) const;
    /// The processed spectrum's value under x with getFreqMaximumForX; none without values.
    std::optional<SpectrumAnalysis::Peak> getValueByX(double x) const;
    /// The held maximum (minimum) under x, volume 0 where the curve has no value.
    SpectrumAnalysis::Peak getValueMaximumByX(double x) const;
    SpectrumAnalysis::Peak getValueMinimumByX(double x) const;

private:
    SpectrumAnalysis::Peak valueOfCurveByX(const std::vector<float>& curve, double x) const;
    /// The x positions of `count` values, prepared again only when the width, scale or count
    /// changed.
    const std::vector<double>& xPositionsFor(const SpectrumPixelMapping& map, size_t count);

    const SpectrumAnalysis& analysis_;
    int backingWidth_ = 0;
    int backingHeight_ = 0;
    AreaParams area_;

    std::vector<QPointF> mainData_, maxesData_, minsData_;
    std::vector<QPointF> splineKnots_;  // work space of the smoothed lists
    std::vector<double> xPositions_;
    size_t preparedCount_ = 0;
    int preparedWidth_ = -1;
    int preparedScaleType_ = -1;
    NaturalCubicSpline spline_;

    float markerPosition_ = -1.0f;
    float currentSelectedX_ = 0.0f;
};
