/*
 * Lays out a ring gauge made of two arcs around the widget's centre, each with a track, a progress
 * stroke and end dots. Two grey "loud" markers with lines and labels sit on the circle, and
 * tappable maximum (top) and minimum (bottom) values carry titles. Setters store a value and ask
 * for a layout. configure derives the radius from the height, then configureSonarium places the
 * labels and adds the arc layers, and setupLoudMarkers adds the markers last. Tapping the top
 * value or its title resets the maximum, and the bottom ones reset the minimum: the label shows
 * the calibrated value and the delegate, if any, is told.
 */
#include "ui/gauges/DefaultCircleGaugeView.h"

#include <QFontMetricsF>

#include <cmath>

#include "engine/recorder/RecorderWrapper.h"
#include "platform/foundation/Localization.h"
#include "platform/views/TapGestureRecognizer.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/Label.h"
#include "ui/gauges/GaugeStatistic.h"

namespace {
const QColor kMarkerGrey = ColorPalette::colorWithHex(0x72727E);
const QColor kMarkerRing = ColorPalette::colorWithHex(0x202026);

QSizeF defaultCircleTextSize(const QFont& font, const QString& text)
{
    // Measures the text against a 100 x 100 box anchored at the origin, top-left aligned.
    return QFontMetricsF(font).boundingRect(QRectF(0, 0, 100, 100), Qt::AlignLeft | Qt::AlignTop, text).size();
}
}  // namespace

DefaultCircleGaugeView::DefaultCircleGaugeView(QWidget* parent)
    : TwoArcRingView(parent), dbColor_(QColor(188, 69, 75)), dbBackColor_(ColorPalette::circleGraphTrack())
{
    // The value and its title share one reset slot, so a tap on either resets the same end.
    auto makeLabel = [this](void (DefaultCircleGaugeView::*reset)()) {
        auto* label = new Label(this);
        label->setCursor(Qt::PointingHandCursor);
        connect(new TapGestureRecognizer(label), &GestureRecognizer::action, this, reset);
        return label;
    };
    topTextLabel_ = makeLabel(&DefaultCircleGaugeView::resetMax);
    topTitleLabel_ = makeLabel(&DefaultCircleGaugeView::resetMax);
    bottomTextLabel_ = makeLabel(&DefaultCircleGaugeView::resetMin);
    bottomTitleLabel_ = makeLabel(&DefaultCircleGaugeView::resetMin);
    lblLoudLeft_ = new Label(this);
    lblLoudRight_ = new Label(this);
    // The loud labels let clicks pass through to what lies beneath them.
    for (Label* loud : {lblLoudLeft_, lblLoudRight_})
        loud->setAttribute(Qt::WA_TransparentForMouseEvents);
    layoutIfNeeded();
}

void DefaultCircleGaugeView::setDbLineWidth(double width) { dbLineWidth_ = width; setNeedsLayout(); }
void DefaultCircleGaugeView::setDbTrackWidth(double width) { dbTrackWidth_ = width; setNeedsLayout(); }

void DefaultCircleGaugeView::setHeightProportion(double proportion)
{
    // Setting the same proportion again does not trigger a relayout.
    if (proportion != heightProportion_) {
        heightProportion_ = proportion;
        setNeedsLayout();
    }
}

double DefaultCircleGaugeView::roomForOutsideLabels() const
{
    // Half the value's line, its title and the 2-point gap stand beyond the circle's point.
    const double titleHeight = QFontMetricsF(AppFonts::namedFont(QStringLiteral("Gotham-Book"), 12)).height();
    return QFontMetricsF(textFont_).height() / 2 + titleHeight + 2;
}

void DefaultCircleGaugeView::configure()
{
    // With a height of 200, a proportion of 0.8 and a line width of 4, the radius is 100 x 0.8 - 4
    // = 76.
    dbRadius_ = (height() / 2.0) * heightProportion_ - dbLineWidth_;
    configureSonarium();
}

void DefaultCircleGaugeView::setupLabel(Label* label, const QString& text, const QFont& font, const PaletteColor& color,
                                        const QRectF& frame)
{
    label->setText(text);
    label->setTextColor(color);
    label->setFont(font);
    label->setTextAlignment(Qt::AlignHCenter);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setGeometry(frame.toAlignedRect());
}

void DefaultCircleGaugeView::configureSonarium()
{
    const double w = width();
    const double h = height();
    const double radius = dbRadius_;
    const QPointF centre(w / 2, h / 2);

    textFont_ = AppFonts::namedFont(QStringLiteral("HelveticaNeueCyr-Roman"), fontSize_);
    const QString placeholder = QStringLiteral("100");
    // Both value frames are sized for the text "100" whatever they show later. Longer text shrinks
    // to fit because adjustsFontSizeToFitWidth is set.
    const QSizeF minSize = defaultCircleTextSize(textFont_, placeholder);
    // Each value is centred on the circle's bottom or top point, y = h/2 ± radius.
    const QRectF minFrame(w / 2 - minSize.width() / 2, h / 2 + radius - minSize.height() / 2, minSize.width(), minSize.height());
    setupLabel(bottomTextLabel_, placeholder, textFont_, ColorPalette::detailsText(), minFrame);
    const QSizeF maxSize = defaultCircleTextSize(textFont_, placeholder);
    const QRectF maxFrame(w / 2 - maxSize.width() / 2, h / 2 - radius - maxSize.height() / 2, maxSize.width(), maxSize.height());
    setupLabel(topTextLabel_, placeholder, textFont_, ColorPalette::detailsText(), maxFrame);

    const QFont titleFont = AppFonts::namedFont(QStringLiteral("Gotham-Book"), 12);
    const PaletteColor brandRed = PaletteColor::named(QStringLiteral("brandRed"));
    const QString maxTitle = Localization::localizedString(QStringLiteral("MAX"));
    const QSizeF maxTitleSize = defaultCircleTextSize(titleFont, maxTitle);
    // The "MAX" title sits 2 points above the top value, and "MIN" 2 points below the bottom
    // value.
    setupLabel(topTitleLabel_, maxTitle, titleFont, brandRed,
               QRectF(w / 2 - maxTitleSize.width() / 2, maxFrame.y() - maxTitleSize.height() - 2, maxTitleSize.width(),
                      maxTitleSize.height()));
    const QString minTitle = Localization::localizedString(QStringLiteral("MIN"));
    const QSizeF minTitleSize = defaultCircleTextSize(titleFont, minTitle);
    setupLabel(bottomTitleLabel_, minTitle, titleFont, brandRed,
               QRectF(w / 2 - minTitleSize.width() / 2, minFrame.bottom() + 2, minTitleSize.width(), minTitleSize.height()));

    // The labels are placed even at zero or negative radius; only the arcs and markers are
    // skipped.
    if (radius <= 0)
        return;  // too small to draw a circle

    // The gap from the value label's width at this radius pulls each arc in at both ends. The
    // right arc mirrors the left about kStartAngle and kFinishAngle and runs the other way.
    const double gap = gapAngle(maxSize.width(), radius);
    const double leftStart = kStartAngle + startAngleDelta_ + gap;
    const double leftEnd = kFinishAngle - finishAngleDelta_ - gap;
    const double rightStart = kStartAngle - startAngleDelta_ - gap;
    const double rightEnd = kFinishAngle + finishAngleDelta_ + gap;
    const QPolygonF left = arcPoints(centre, radius, leftStart, leftEnd, true);
    const QPolygonF right = arcPoints(centre, radius, rightStart, rightEnd, false);
    // A 0.1-degree piece of the circle, stroked at three times the progress width, so it shows as
    // a dot.
    auto dot = [&](double angle, bool clockwise) {
        return arcPoints(centre, radius, angle, angle + (clockwise ? 0.1 : -0.1), clockwise);
    };
    const double dotWidth = 3 * dbLineWidth_;
    // The progress layers reuse their tracks' paths but take lastUpdatedDb() where the tracks take
    // 1, so a relayout keeps the last level. The two top dots are named crosswise: the left one
    // sits at rightEnd and the right one at leftEnd.
    addLayers({
        {kBackLeft, left, dbBackColor_, dbTrackWidth_, 0, 1, true, 0, {}, {}},
        {kProgressLeft, left, dbColor_, dbLineWidth_, 0, lastUpdatedDb(), true, 0, {}, {}},
        {kBackRight, right, dbBackColor_, dbTrackWidth_, 0, 1, true, 0, {}, {}},
        {kProgressRight, right, dbColor_, dbLineWidth_, 0, lastUpdatedDb(), true, 0, {}, {}},
        {kPointLeft, dot(leftStart, true), dbColor_, dotWidth, 0, 0.001, true, 1, {}, {}},
        {kPointRight, dot(rightStart, false), dbColor_, dotWidth, 0, 0.001, true, 1, {}, {}},
        {QStringLiteral("progressLeftTopPointDb"), dot(rightEnd, true), dbBackColor_, dotWidth, 0, 0.001, true, 1, {}, {}},
        {QStringLiteral("progressRightTopPointDb"), dot(leftEnd, false), dbBackColor_, dotWidth, 0, 0.001, true, 1, {}, {}},
    });
    setupLoudMarkers(centre, radius);
}

void DefaultCircleGaugeView::setupLoudMarkers(QPointF centre, double radius)
{
    auto pointAt = [&](double degrees) {
        const double radians = degrees * M_PI / 180.0;
        return QPointF(centre.x() + radius * std::cos(radians), centre.y() + radius * std::sin(radians));
    };
    const QPointF p = pointAt(kLeftLoudAngle);
    const QPointF q = pointAt(kRightLoudAngle);
    // The left line runs from p to x = kLoudLineInset; the right line and both labels reuse that
    // same length.
    const double lineLength = p.x() - kLoudLineInset;
    auto marker = [&](const QString& name, QPointF at) {
        // A nearly closed circle of radius 6 around the point, stroked in the ring colour and
        // filled grey.
        ShapeLayer point{name, arcPoints(at, 6, 0, 359.9, true), kMarkerRing, 6, 0, 1, true, 0, {}, {}};
        point.fillColor = kMarkerGrey;
        return point;
    };
    auto line = [&](const QString& name, QPointF from, QPointF to) {
        return ShapeLayer{name, QPolygonF{from, to}, kMarkerGrey, 1, 0, 1, true, 0, {}, {}};
    };
    addLayers({
        marker(QStringLiteral("progressLeftLoudPoint"), p),
        line(QStringLiteral("progressLeftLoudLine"), p, QPointF(kLoudLineInset, p.y())),
        marker(QStringLiteral("progressRightLoudPoint"), q),
        line(QStringLiteral("progressRightLoudLine"), q, QPointF(q.x() + lineLength, q.y())),
    });

    const QFont loudFont = AppFonts::namedFont(QStringLiteral("ArsonPro"), 12);
    const QString loud = Localization::localizedString(QStringLiteral("main_screen.gauge.default.loud"));
    // Each label is a 20-point-tall strip directly above its line: left-aligned on the left,
    // right-aligned on the right.
    setupLabel(lblLoudLeft_, loud, loudFont, kMarkerGrey, QRectF(kLoudLineInset, p.y() - 20, lineLength, 20));
    lblLoudLeft_->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setupLabel(lblLoudRight_, loud, loudFont, kMarkerGrey, QRectF(q.x(), q.y() - 20, lineLength, 20));
    lblLoudRight_->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void DefaultCircleGaugeView::updateMax(qint64 max, qint64 min)
{
    // Both texts are formatted with the maximum as the second argument.
    topTextLabel_->setText(GaugeStatistic::text(max, max));
    bottomTextLabel_->setText(GaugeStatistic::text(min, max));
}

void DefaultCircleGaugeView::resetMax()
{
    // The label shows the current calibrated value at once; without a delegate, that is the only
    // effect.
    topTextLabel_->setText(QString::asprintf("%d", RecorderWrapper::calibratedValue()));
    if (DefaultCircleGaugeViewDelegate* d = delegate())
        d->resetMax();
}

void DefaultCircleGaugeView::resetMin()
{
    bottomTextLabel_->setText(QString::asprintf("%d", RecorderWrapper::calibratedValue()));
    if (DefaultCircleGaugeViewDelegate* d = delegate())
        d->resetMin();
}

