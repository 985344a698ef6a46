#pragma once
#include <QLineF>
#include <QRectF>
#include <QVector>

#include <memory>
#include <optional>

#include "hearing/screens/results/HTChartAxisDescription.h"
#include "ui/PaletteColor.h"
#include "ui/View.h"

/// The audiogram chart: a grid with the frequencies along the bottom and the hearing levels up
/// the left ("90" on the bottom line, "-10" on the top one), and one line with round markers per
/// chart description. Drawn with QPainter from a geometry value (drawingForSize) that tests read.
/// Lines follow the colour scheme (tokens resolved when painted).
/// Main thread only.
class HTAudiogramChartView : public View {
    Q_OBJECT
public:
    /// A title of an axis and the box it is drawn in.
    struct AxisLabel {
        QString text;
        QRectF frame;
    };
    /// One grid line with its title.
    struct GridLine {
        QLineF line;
        AxisLabel label;
    };
    /// A chart description mapped into the view: its colour and its points in view coordinates.
    struct PlottedChart {
        QColor colour;
        QVector<QPointF> points;
    };
    /// Everything the view draws for one size. Empty without an axis description that has at
    /// least one title on each axis.
    struct Drawing {
        QVector<GridLine> horizontalLines;  ///< one per y title, the first on the origin line
        QVector<GridLine> verticalLines;    ///< one per x title
        QVector<PlottedChart> charts;
    };

    static constexpr double kChartLineWidth = 2;
    static constexpr double kMarkerRadius = 5;

    explicit HTAudiogramChartView(QWidget* parent = nullptr);

    /// Adds a chart (a chart already shown is drawn once more) and redraws.
    void addChart(std::shared_ptr<const HTChartDescription> chart);
    /// Removes every occurrence of `chart` and redraws.
    void removeChart(const std::shared_ptr<const HTChartDescription>& chart);
    QVector<std::shared_ptr<const HTChartDescription>> charts() const { return charts_; }

    const std::optional<HTChartAxisDescription>& axisDescription() const { return axis_; }
    void setAxisDescription(std::optional<HTChartAxisDescription> axis);
    void setLinesColour(const PaletteColor& colour);
    void setFontColour(const PaletteColor& colour);

    /// What the view draws at `size`.
    Drawing drawingForSize(const QSizeF& size) const;
    Drawing drawing() const { return drawingForSize(size()); }

    /// The chart on an opaque background of `background` at `size` points, `scale` pixels per
    /// point.
    QImage renderImage(const QSizeF& size, double scale, const QColor& background) const;
    /// Writes renderImage() of the view's own size at 2 pixels per point as a PNG file, atomically
    /// (nothing is left at `path` when it fails). Answers whether the file was written.
    bool writePng(const QString& path) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintDrawing(QPainter& painter, const QSizeF& size) const;

    QVector<std::shared_ptr<const HTChartDescription>> charts_;
    std::optional<HTChartAxisDescription> axis_;
    PaletteColor linesColour_;
    PaletteColor fontColour_;
};
