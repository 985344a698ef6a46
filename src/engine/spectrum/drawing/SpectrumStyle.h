#pragma once
#include <QColor>

// Colours and line widths (pixels) of the spectrum plot's graph frames. The defaults are the
// plot's own; the shared container restyles them. `Color` is QColor for a frame being drawn, or
// a colour that still has to be resolved for the current scheme (the widget keeps palette
// colours and resolves them per frame with map()).
// A plain value; any thread.
template <class Color>
struct SpectrumStyleOf {
    Color mainChartColor = QColor(233, 241, 164);
    Color mainFillColor = QColor(155, 155, 82);
    double mainChartWidth = 2;
    Color supportChartColor = QColor(233, 241, 164);
    Color supportFillColor = QColor(155, 155, 82);
    double supportChartWidth = 2;
    Color markerColor = QColor(233, 241, 164);
    double markerWidth = 2;
    Color barsColor = QColor::fromRgbF(0, 0, 1, 0.5);
    Color maxBarColor = QColor::fromRgbF(1, 0, 0, 0.5);
    Color planchesColor = QColor(155, 155, 82);
    Color peakMarkerColor = {};  // none until set: no peak marker is drawn
    double peakMarkerWidth = 0;

    /// The same style with every colour passed through `convert`.
    template <class Convert>
    auto map(Convert convert) const
    {
        SpectrumStyleOf<decltype(convert(mainChartColor))> out;
        out.mainChartColor = convert(mainChartColor);
        out.mainFillColor = convert(mainFillColor);
        out.mainChartWidth = mainChartWidth;
        out.supportChartColor = convert(supportChartColor);
        out.supportFillColor = convert(supportFillColor);
        out.supportChartWidth = supportChartWidth;
        out.markerColor = convert(markerColor);
        out.markerWidth = markerWidth;
        out.barsColor = convert(barsColor);
        out.maxBarColor = convert(maxBarColor);
        out.planchesColor = convert(planchesColor);
        out.peakMarkerColor = convert(peakMarkerColor);
        out.peakMarkerWidth = peakMarkerWidth;
        return out;
    }
};

using SpectrumStyle = SpectrumStyleOf<QColor>;
