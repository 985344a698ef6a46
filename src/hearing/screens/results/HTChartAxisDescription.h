#pragma once
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QSizeF>
#include <QStringList>
#include <QVector>

/// One line of the audiogram chart: points with x = column index and y = chart coordinate
/// (0 at the bottom line, one unit per row), drawn in `chartColor`.
struct HTChartDescription {
    QVector<QPointF> values;
    QColor chartColor = Qt::white;
};

/// The axes of the audiogram chart and the geometry that follows from them for a view of a given
/// size: titles along each axis, the insets inside the view and the font of the titles. The
/// origin sits right of the widest y title and above the tallest x title.
/// Any thread (text measurement needs the font database: main thread in practice).
class HTChartAxisDescription {
public:
    /// The audiogram's axes: 250 Hz .. 8 kHz across, 90 .. -10 dB HL upwards, insets 18 and 8.
    static HTChartAxisDescription audiogramAxes(const QFont& labelsFont);

    QStringList xAxisTitles;
    QStringList yAxisTitles;
    double xAxisInset = 0;
    double yAxisInset = 0;
    QFont labelsFont;

    /// The title with the most characters (the first of equals; empty for no titles).
    QString widestXAxisLabel() const;
    QString widestYAxisLabel() const;
    /// Bounding size of that title in `labelsFont` within a 200 x 200 box.
    QSizeF biggestXLabelSize() const;
    QSizeF biggestYLabelSize() const;
    /// Room left of the chart for the y titles: their width + 4.
    double xShift() const;
    /// Room below the chart for the x titles: their height + 2.
    double yShift() const;
    /// The chart origin: (xShift + xAxisInset, H - yShift - yAxisInset).
    QPointF zeroCoordinatePointForViewSize(const QSizeF& size) const;
    /// Distance between two x titles: (W - 2 xAxisInset - xShift) / (titles - 1).
    double xAxisItemSizeForViewWidth(double width) const;
    /// Distance between two y titles: (H - 2 yAxisInset - yShift) / (titles - 1).
    double yAxisItemSizeForViewHeight(double height) const;
};
