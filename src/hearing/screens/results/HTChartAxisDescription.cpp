/*
 * Derives the audiogram chart geometry from the axis titles, the insets and the title font. The
 * title with the most characters, measured in that font, sets the room kept for the titles on each
 * axis. From that room, the origin and the distance between titles follow for a given view size.
 * Every value is recomputed on each call; nothing is cached.
 */
#include "hearing/screens/results/HTChartAxisDescription.h"

#include <QFontMetricsF>

namespace {

QString htChartWidestTitle(const QStringList& titles)
{
    QString widest;
    for (const QString& title : titles) {
        if (title.size() > widest.size())
            widest = title;
    }
    return widest;
}

QSizeF htChartTitleSize(const QString& title, const QFont& font)
{
    // Word wrap within a 200-point-wide box means a longer title wraps, and the measured height
    // grows instead of the width.
    return QFontMetricsF(font).boundingRect(QRectF(0, 0, 200, 200), Qt::TextWordWrap, title).size();
}

double htChartStep(double length, double inset, double shift, qsizetype titles)
{
    // N titles leave N−1 gaps; with fewer than two titles the step is 0, so there is no division
    // by zero. For example, width 320, inset 18, shift 30 and 6 titles give (320 − 36 − 30) / 5 =
    // 50.8.
    return titles > 1 ? (length - 2 * inset - shift) / double(titles - 1) : 0;
}

}  // namespace

HTChartAxisDescription HTChartAxisDescription::audiogramAxes(const QFont& labelsFont)
{
    HTChartAxisDescription axes;
    // The first y title is drawn on the origin line, so "90" is the bottom row and "-10" the top
    // one.
    axes.xAxisTitles = {"250 Hz", "500 Hz", "1 kHz", "2 kHz", "4 kHz", "8 kHz"};
    axes.yAxisTitles = {"90", "80", "70", "60", "50", "40", "30", "20", "10", "0", "-10"};
    axes.xAxisInset = 18;
    axes.yAxisInset = 8;
    axes.labelsFont = labelsFont;
    return axes;
}

QString HTChartAxisDescription::widestXAxisLabel() const { return htChartWidestTitle(xAxisTitles); }
QString HTChartAxisDescription::widestYAxisLabel() const { return htChartWidestTitle(yAxisTitles); }
QSizeF HTChartAxisDescription::biggestXLabelSize() const { return htChartTitleSize(widestXAxisLabel(), labelsFont); }
QSizeF HTChartAxisDescription::biggestYLabelSize() const { return htChartTitleSize(widestYAxisLabel(), labelsFont); }
// The 4 and 2 are gaps between the titles and the chart area.
double HTChartAxisDescription::xShift() const { return biggestYLabelSize().width() + 4; }
double HTChartAxisDescription::yShift() const { return biggestXLabelSize().height() + 2; }

QPointF HTChartAxisDescription::zeroCoordinatePointForViewSize(const QSizeF& size) const
{
    return {xShift() + xAxisInset, size.height() - yShift() - yAxisInset};
}

double HTChartAxisDescription::xAxisItemSizeForViewWidth(double width) const
{
    return htChartStep(width, xAxisInset, xShift(), xAxisTitles.size());
}

double HTChartAxisDescription::yAxisItemSizeForViewHeight(double height) const
{
    return htChartStep(height, yAxisInset, yShift(), yAxisTitles.size());
}
