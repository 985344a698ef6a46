/*
 * Draws Noise Criterion or Noise Rating reference curves over the spectrum plot as stroked layers
 * plus child text labels. Each drawing path clears the previous layers and labels and then builds
 * its curves: ncCurve or nrCurve supplies the integer levels, xForFrequency and yForNoisePressure
 * turn them into points, drawLineWithPoints stores a polyline layer, and addLabelTo puts the name
 * at the line's end. placeOverPlot() sets the geometry and the level range that those mappings
 * read, and redraws when either changes. paintEvent only strokes the stored layers.
 */
#include "spectrumview/SpectrumOverlayView.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "engine/ratings/NCCalculator.h"
#include "engine/ratings/NRCalculator.h"
#include "engine/spectrum/SpectrumAnalysis.h"
#include "spectrumview/UISpectrumContainerView.h"
#include "spectrumview/UISpectrumView.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/Label.h"

namespace {

constexpr double kLogDecades = 2.8662873390841943;     // log10(22050) - log10(30)
constexpr double kLogLowestFrequency = 1.4771212547196624;  // log10(30)
// The linear axis maps 0 Hz to x = 0 and this frequency to the right edge.
constexpr double kLinearTopFrequency = 22020;
// The level scale of a view not placed over a plot: 0 dB at the bottom, 130 dB at the top.
constexpr double kUnplacedBottomLevel = 0;
constexpr double kUnplacedTopLevel = 130;
// The centre of each curve's first band: NC curves start at 62.5 Hz and NR curves at 32.5 Hz, and
// each later level is an octave higher; drawPlotForValuesArray picks between them by the level
// count.
constexpr double kNCFirstBand = 62.5;
constexpr double kNRFirstBand = 32.5;
constexpr double kLineWidth = 2;
constexpr double kLabelHeight = 20;
constexpr unsigned kSingleCurveColor = 0xE36A9D;

// A family member's curve number, which is also the number in its label, together with its stroke
// colour.
struct FamilyCurve {
    int number;
    unsigned color;
};

// Drawing order and colours of the two families.
const FamilyCurve kNCFamily[] = {{70, 0xE36A9D}, {60, 0x6ABFE3}, {50, 0x92D288}, {40, 0xEDA15B}, {30, 0xC5CF52}, {20, 0x4FC9B2}};
const FamilyCurve kNRFamily[] = {{30, 0x4FC9B2}, {40, 0xC5CF52}, {50, 0xEDA15B}, {60, 0x92D288},
                                 {70, 0x6ABFE3}, {80, 0xE36A9D}, {90, 0xBC3641}};

// Maps 15, 20, ..., 100 to nc15..nc100 by (number - 15) / 5. For example, 40 gives index 5, which
// is nc40. Only multiples of 5 in that range have an entry.
QList<int> ncCurve(int number)
{
    static QList<int> (*const curves[])() = {&NCCalculator::nc15, &NCCalculator::nc20, &NCCalculator::nc25, &NCCalculator::nc30,
                                                   &NCCalculator::nc35, &NCCalculator::nc40, &NCCalculator::nc45, &NCCalculator::nc50,
                                                   &NCCalculator::nc55, &NCCalculator::nc60, &NCCalculator::nc65, &NCCalculator::nc70,
                                                   &NCCalculator::nc75, &NCCalculator::nc80, &NCCalculator::nc85, &NCCalculator::nc90,
                                                   &NCCalculator::nc95, &NCCalculator::nc100};
    return curves[(number - 15) / 5]();
}

// Maps 10, 20, ..., 100 to nr10..nr100 by number / 10 - 1. For example, 50 gives index 4, which is
// nr50.
QList<int> nrCurve(int number)
{
    static QList<int> (*const curves[])() = {&NRCalculator::nr10, &NRCalculator::nr20, &NRCalculator::nr30, &NRCalculator::nr40,
                                                   &NRCalculator::nr50, &NRCalculator::nr60, &NRCalculator::nr70, &NRCalculator::nr80,
                                                   &NRCalculator::nr90, &NRCalculator::nr100};
    return curves[number / 10 - 1]();
}

}  // namespace

SpectrumOverlayView::SpectrumOverlayView(QWidget* parent) : QWidget(parent)
{
    // Taps reach the plot underneath, and no background is filled, so only the curves and labels
    // show.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void SpectrumOverlayView::setScaleType(int scaleType)
{
    scaleType_ = scaleType;
    redraw();
}

void SpectrumOverlayView::setPlotType(int plotType)
{
    plotType_ = plotType;
    redraw();
}

// Visibility follows the plot type for both overlay types, but only the family overlay rebuilds
// here. A single-curve overlay keeps its curve until the next drawGraphWithMin().
void SpectrumOverlayView::redraw()
{
    setVisible(plotType_ != 0);
    if (overlayType_ != 0)
        return;
    if (plotType_ == 2)
        drawNRPlots();
    else if (plotType_ == 1)
        drawNCPlots();
}

void SpectrumOverlayView::drawGraphWithMin(double minRating, double maxRating)
{
    Q_UNUSED(minRating)
    clearPlots();
    if (overlayType_ != 1)
        return;
    const QColor color = ColorPalette::colorWithHex(kSingleCurveColor);
    if (plotType_ == 2) {
        // For example, a maximum rating of 43.2 draws NR-50, or NC-45 on an NC plot.
        const int number = nrCurveForRating(maxRating);
        drawPlotForValuesArray(nrCurve(number), QStringLiteral("NR-%1").arg(number), color);
    } else if (plotType_ == 1) {
        const int number = ncCurveForRating(maxRating);
        drawPlotForValuesArray(ncCurve(number), QStringLiteral("NC-%1").arg(number), color);
    }
}

// Returns the first step strictly above the rating. For example, 9.9 gives 10, 10 gives 20, and
// anything from 90 up gives 100.
int SpectrumOverlayView::nrCurveForRating(double rating)
{
    for (int k = 10; k <= 90; k += 10) {
        if (rating < k)
            return k;
    }
    return 100;
}

// Returns the first step strictly above the rating. For example, 37 gives 40, and 95 or more gives
// 100.
int SpectrumOverlayView::ncCurveForRating(double rating)
{
    for (int k = 15; k <= 95; k += 5) {
        if (rating < k)
            return k;
    }
    return 100;
}

// With W = 600, the log axis puts 1000 Hz at 600 / 2.866 * (3 - 1.477), about 318.8. The linear
// axis puts 11010 Hz at 300.
double SpectrumOverlayView::xForFrequency(double frequency) const
{
    const double w = width();
    if (scaleType_ == 0)
        return w / kLinearTopFrequency * frequency;
    return w / kLogDecades * (std::log10(frequency) - kLogLowestFrequency);
}

void SpectrumOverlayView::placeOverPlot(const UISpectrumContainerView& spectrum, int leadingInset, int bottomInset)
{
    QWidget* host = parentWidget();
    if (!host)
        return;
    QRect frame(leadingInset, 0, std::max(0, host->width() - leadingInset), std::max(0, host->height() - bottomInset));
    double bottom = kUnplacedBottomLevel;
    double top = kUnplacedTopLevel;
    const UISpectrumView* plot = spectrum.spectrumView();
    // Only a visible spectrum that is a child of the same parent, and that has a plot, lends its
    // rectangle and level range.
    if (spectrum.parentWidget() == host && spectrum.isVisibleTo(host) && plot) {
        // Converts the plot's origin into parent coordinates, so the overlay lines up even when
        // the plot is nested inside the container.
        const QRect plotFrame(plot->mapTo(host, QPoint(0, 0)), plot->size());
        frame.setTop(plotFrame.top());
        frame.setHeight(plotFrame.height());
        const AreaParams area = plot->areaParams();
        // Both ends of the plot's area are shifted by the same offset, which puts the overlay's
        // levels on the scale the curves use.
        bottom = double(area.minVal) + double(SpectrumAnalysis::kSoundLevelOffsetDb);
        top = double(area.maxVal) + double(SpectrumAnalysis::kSoundLevelOffsetDb);
    }
    // Returns early when the geometry and both levels are unchanged, so repeated calls do not
    // rebuild the curves and labels.
    if (frame == geometry() && bottom == bottomLevel_ && top == topLevel_)
        return;
    setGeometry(frame);
    bottomLevel_ = bottom;
    topLevel_ = top;
    redraw();  // the curves follow the size and the scale
}

double SpectrumOverlayView::yForNoisePressure(double level) const
{
    const double h = height();
    // For example, with H = 200, B = 0 and T = 130, a level of 65 dB lands at y = 100 and 130 dB
    // lands at y = 0.
    return h - h * (level - bottomLevel_) / (topLevel_ - bottomLevel_);
}

double SpectrumOverlayView::noisePressureForY(double y) const
{
    const double h = height();
    // A zero-height view answers the bottom level instead of dividing by zero.
    return h > 0 ? bottomLevel_ + (h - y) / h * (topLevel_ - bottomLevel_) : bottomLevel_;
}

QStringList SpectrumOverlayView::labelTexts() const
{
    QStringList texts;
    for (const Label* label : labels_)
        texts << label->text();
    return texts;
}

void SpectrumOverlayView::clearPlots()
{
    plotLayers_.clear();
    // The labels are children created in addLabelTo; they are deleted here, not just dropped from
    // the list.
    qDeleteAll(labels_);
    labels_.clear();
    update();
}

void SpectrumOverlayView::drawNCPlots()
{
    clearPlots();
    for (const FamilyCurve& curve : kNCFamily)
        drawPlotForValuesArray(ncCurve(curve.number), QStringLiteral("NC-%1").arg(curve.number), ColorPalette::colorWithHex(curve.color));
}

void SpectrumOverlayView::drawNRPlots()
{
    clearPlots();
    for (const FamilyCurve& curve : kNRFamily)
        drawPlotForValuesArray(nrCurve(curve.number), QStringLiteral("NR-%1").arg(curve.number), ColorPalette::colorWithHex(curve.color));
}

void SpectrumOverlayView::drawPlotForValuesArray(const QList<int>& levels, const QString& labelText, const QColor& color)
{
    // Exactly 8 levels means an NC curve and any other count means NR. For example, NC level index
    // 3 sits at 62.5 * 8 = 500 Hz.
    const double firstBand = levels.size() == 8 ? kNCFirstBand : kNRFirstBand;
    QList<QPointF> points;
    for (qsizetype i = 0; i < levels.size(); ++i)
        points << QPointF(xForFrequency(firstBand * std::pow(2.0, double(i))), yForNoisePressure(levels[i]));
    const double lastY = drawLineWithPoints(points, color);
    addLabelTo(lastY, labelText, color);
}

double SpectrumOverlayView::drawLineWithPoints(const QList<QPointF>& points, const QColor& color)
{
    // Fewer than two points add no layer; the label still gets the last y, or 0 for an empty list.
    if (points.size() < 2)
        return points.isEmpty() ? 0 : points.last().y();
    const double rightLimit = width() - kLabelWidth;
    const QPointF first = points[0];
    const QPointF second = points[1];
    // Start at the left edge, where the line through the first two points crosses it.
    const double y0 = first.y() - (second.y() - first.y()) / (second.x() - first.x()) * first.x();
    QPolygonF path;
    path << QPointF(0, y0);
    for (const QPointF& point : points)
        path << QPointF(std::min(point.x(), rightLimit), point.y());
    // A curve that ends short of the column is continued flat at its last level, so it meets its
    // label.
    if (points.last().x() < rightLimit)
        path << QPointF(rightLimit, points.last().y());

    ShapeLayer layer;
    layer.path = path;
    layer.strokeColor = color;
    layer.lineWidth = kLineWidth;
    layer.roundLineCap = false;
    plotLayers_ << layer;
    update();
    // This is the unclamped last level's y, which addLabelTo uses to centre the label on the
    // line's end.
    return points.last().y();
}

void SpectrumOverlayView::addLabelTo(double y, const QString& text, const QColor& color)
{
    auto* label = new Label(this);
    label->setFont(AppFonts::namedFont(QStringLiteral("ArsonPro"), 15));
    label->setTextColor(color);
    label->setText(text);
    // Centres the label vertically on y within the right-most kLabelWidth column.
    label->setGeometry(int(width() - kLabelWidth), int(y - kLabelHeight / 2), int(kLabelWidth), int(kLabelHeight));
    label->show();
    labels_ << label;
}

void SpectrumOverlayView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Layers are stroked in list order, so later curves draw over earlier ones. The labels are
    // child widgets and paint themselves.
    for (const ShapeLayer& layer : plotLayers_)
        layer.paint(painter);
}
