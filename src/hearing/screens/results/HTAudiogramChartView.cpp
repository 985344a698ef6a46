/*
 * Draws the audiogram grid, the axis titles and one line with markers per chart. Every setter
 * stores its value and calls update(). Both paintEvent and renderImage go through paintDrawing,
 * which gets all positions from drawingForSize, so the screen and the exported image share one
 * layout. Colours stay palette tokens until they are resolved at paint time.
 */
#include "hearing/screens/results/HTAudiogramChartView.h"

#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QSaveFile>

#include "ui/ColorPalette.h"
#include "ui/Fonts.h"

// Used only for the warning when writePng fails.
Q_LOGGING_CATEGORY(lcAudiogramChart, "sonarium.hearing.audiogram")

HTAudiogramChartView::HTAudiogramChartView(QWidget* parent)
    : View(parent),
      axis_(HTChartAxisDescription::audiogramAxes(AppFonts::namedFont(QStringLiteral("ArsonPro"), 10))),
      linesColour_(ColorPalette::graphButtonsSeparatorColor()),
      fontColour_(ColorPalette::settingsHeaderText())
{
}

void HTAudiogramChartView::addChart(std::shared_ptr<const HTChartDescription> chart)
{
    // Null charts are dropped, so drawingForSize can dereference every entry of charts_ without a
    // check.
    if (!chart)
        return;
    charts_.append(std::move(chart));
    update();
}

void HTAudiogramChartView::removeChart(const std::shared_ptr<const HTChartDescription>& chart)
{
    // removeAll compares the shared pointers, so only that same object is removed, not a chart
    // with equal values.
    charts_.removeAll(chart);
    update();
}

void HTAudiogramChartView::setAxisDescription(std::optional<HTChartAxisDescription> axis)
{
    // Passing nullopt leaves the view drawing nothing, because drawingForSize returns an empty
    // Drawing.
    axis_ = std::move(axis);
    update();
}

void HTAudiogramChartView::setLinesColour(const PaletteColor& colour)
{
    linesColour_ = colour;
    update();
}

void HTAudiogramChartView::setFontColour(const PaletteColor& colour)
{
    fontColour_ = colour;
    update();
}

HTAudiogramChartView::Drawing HTAudiogramChartView::drawingForSize(const QSizeF& size) const
{
    Drawing drawing;
    if (!axis_ || axis_->xAxisTitles.isEmpty() || axis_->yAxisTitles.isEmpty())
        return drawing;
    const HTChartAxisDescription& axis = *axis_;
    const QPointF origin = axis.zeroCoordinatePointForViewSize(size);
    const double columnStep = axis.xAxisItemSizeForViewWidth(size.width());
    const double rowStep = axis.yAxisItemSizeForViewHeight(size.height());
    const QSizeF yLabel = axis.biggestYLabelSize();
    const QSizeF xLabel = axis.biggestXLabelSize();

    for (int i = 0; i < axis.yAxisTitles.size(); ++i) {
        // Rows go upwards from the origin. With origin y 300 and rowStep 25, title 0 sits at y 300
        // and title 2 sits at y 250.
        const double y = origin.y() - i * rowStep;
        // Each row line starts at xShift, just right of the y titles, so it also crosses the x
        // inset. Its label box spans from 0 to the widest y title and is centred vertically on the
        // line.
        drawing.horizontalLines.append({QLineF(axis.xShift(), y, size.width(), y),
                                        {axis.yAxisTitles[i], QRectF(0, y - yLabel.height() / 2, yLabel.width(), yLabel.height())}});
    }
    for (int j = 0; j < axis.xAxisTitles.size(); ++j) {
        const double x = origin.x() + j * columnStep;
        // The 6 extra points widen each x label box beyond the widest title.
        const double labelWidth = xLabel.width() + 6;
        // Each column line runs from the top down to just above the x titles. Its label box is
        // centred on x and sits on the bottom edge.
        drawing.verticalLines.append({QLineF(x, 0, x, size.height() - axis.yShift()),
                                      {axis.xAxisTitles[j],
                                       QRectF(x - labelWidth / 2, size.height() - xLabel.height(), labelWidth, xLabel.height())}});
    }
    for (const auto& chart : charts_) {
        PlottedChart plotted{chart->chartColor, {}};
        for (const QPointF& value : chart->values)
            plotted.points.append(QPointF(origin.x() + value.x() * columnStep, origin.y() - value.y() * rowStep));
        drawing.charts.append(plotted);
    }
    return drawing;
}

void HTAudiogramChartView::paintDrawing(QPainter& painter, const QSizeF& size) const
{
    const Drawing drawing = drawingForSize(size);
    painter.setRenderHint(QPainter::Antialiasing);
    // The grid is drawn first, so the titles and the chart lines paint over it.
    painter.setPen(QPen(linesColour_.resolved(), 1));
    for (const GridLine& grid : drawing.horizontalLines)
        painter.drawLine(grid.line);
    for (const GridLine& grid : drawing.verticalLines)
        painter.drawLine(grid.line);

    // Without an axis the drawing is empty, so the font does not matter there.
    if (axis_)
        painter.setFont(axis_->labelsFont);
    painter.setPen(fontColour_.resolved());
    for (const GridLine& grid : drawing.horizontalLines)
        painter.drawText(grid.label.frame, Qt::AlignRight | Qt::AlignVCenter, grid.label.text);
    for (const GridLine& grid : drawing.verticalLines)
        painter.drawText(grid.label.frame, Qt::AlignCenter, grid.label.text);

    // The markers are filled with the background colour, so they show as rings over the line.
    const QColor markerFill = ColorPalette::defaultBackground().resolved();
    for (const PlottedChart& chart : drawing.charts) {
        const QPen pen(chart.colour, kChartLineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // The polyline comes before the markers, so each marker covers the joint of the line
        // beneath it.
        painter.drawPolyline(chart.points.constData(), int(chart.points.size()));
        painter.setBrush(markerFill);
        for (const QPointF& point : chart.points)
            painter.drawEllipse(point, kMarkerRadius, kMarkerRadius);
    }
}

void HTAudiogramChartView::paintEvent(QPaintEvent* event)
{
    View::paintEvent(event);
    QPainter painter(this);
    paintDrawing(painter, size());
}

QImage HTAudiogramChartView::renderImage(const QSizeF& size, double scale, const QColor& background) const
{
    // The pixel size is size × scale. For example, 320×200 points at scale 2 gives 640×400 pixels.
    // The device pixel ratio below lets paintDrawing keep working in points.
    QImage image((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    // The image starts with undefined contents, so it is filled before painting.
    image.fill(background);
    QPainter painter(&image);
    paintDrawing(painter, size);
    return image;
}

bool HTAudiogramChartView::writePng(const QString& path) const
{
    const QImage image = renderImage(size(), 2, ColorPalette::defaultBackground().resolved());
    QSaveFile file(path);
    // The checks run in order and stop at the first failure. QSaveFile only replaces `path` when
    // commit succeeds.
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        qCWarning(lcAudiogramChart) << "Could not write the audiogram image" << path << ":" << file.errorString();
        return false;
    }
    return true;
}
