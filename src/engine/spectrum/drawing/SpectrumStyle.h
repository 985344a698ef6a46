#pragma once
#include <QColor>

// Colours and line widths (pixels) of one graph frame of the spectrum plot, resolved for the
// current colour scheme. The defaults are the plot's own; the shared container restyles them.
// A plain value; any thread.
struct SpectrumStyle {
    QColor mainChartColor = QColor(233, 241, 164);
    QColor mainFillColor = QColor(155, 155, 82);
    double mainChartWidth = 2;
    QColor supportChartColor = QColor(233, 241, 164);
    QColor supportFillColor = QColor(155, 155, 82);
    double supportChartWidth = 2;
    QColor markerColor = QColor(233, 241, 164);
    double markerWidth = 2;
    QColor barsColor = QColor::fromRgbF(0, 0, 1, 0.5);
    QColor maxBarColor = QColor::fromRgbF(1, 0, 0, 0.5);
    QColor planchesColor = QColor(155, 155, 82);
    QColor peakMarkerColor;  // none until set: no peak marker is drawn
    double peakMarkerWidth = 0;
};
