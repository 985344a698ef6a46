/*
 * Builds the circle-loader ring. On each layout pass, configure() computes the radius from the
 * height. configureSonarium() then places the "0" label at the bottom point and the OVER mark
 * above the top point, colours them, and adds six layers: two tracks, two progress arcs ending at
 * lastUpdatedDb(), and two foot dots. Property setters only store a value and call
 * setNeedsLayout(), so several changes cost one rebuild. Between rebuilds, level changes arrive
 * through didUpdateDbStrokeEnd(), which recolours the OVER mark at full scale.
 */
#include "ui/gauges/SSCircleLoaderView.h"

#include <QApplication>
#include <QFontMetricsF>

#include <cmath>

#include "platform/device/DeviceProfile.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"

namespace {
const QString kOverText = QStringLiteral("\u2981\nOVER");
}  // namespace

SSCircleLoaderView::SSCircleLoaderView(QWidget* parent) : TwoArcRingView(parent)
{
    makeDefaultValues();
    bottomTextLabel_ = new QLabel(this);
    topTextLabel_ = new QLabel(this);
    for (QLabel* label : {bottomTextLabel_.data(), topTextLabel_.data()}) {
        label->setAlignment(Qt::AlignCenter);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setProperty("accessibilityHidden", true);
    }
    // Builds the drawing at once, so the labels and layers exist before any layout pass;
    // makeDefaultValues() has to run before this because the rebuild reads every property.
    layoutIfNeeded();
}

void SSCircleLoaderView::makeDefaultValues()
{
    dbColor_ = QColor(188, 69, 75);
    dbBackColor_ = ColorPalette::circleGraphTrack();
    fontSize_ = 10;
    textFont_ = AppFonts::fontWithSize(QApplication::font(), fontSize_);
    dbLineWidth_ = 1.5;
    dbTrackWidth_ = 1.5;
    heightProportion_ = 0.8;
    startAngleDelta_ = 5;
    finishAngleDelta_ = 7;
    // The device's screen scale, read once; it sets the length of the end ticks.
    scaleFactor_ = DeviceProfile::current().scale();
}

void SSCircleLoaderView::setDbColor(const PaletteColor& color) { dbColor_ = color; setNeedsLayout(); }
void SSCircleLoaderView::setDbBackColor(const PaletteColor& color) { dbBackColor_ = color; setNeedsLayout(); }
void SSCircleLoaderView::setDbLineWidth(double width) { dbLineWidth_ = width; setNeedsLayout(); }
void SSCircleLoaderView::setDbTrackWidth(double width) { dbTrackWidth_ = width; setNeedsLayout(); }
void SSCircleLoaderView::setHeightProportion(double proportion) { heightProportion_ = proportion; setNeedsLayout(); }
void SSCircleLoaderView::setFontSize(double size) { fontSize_ = size; setNeedsLayout(); }
void SSCircleLoaderView::setStartAngleDelta(double degrees) { startAngleDelta_ = degrees; setNeedsLayout(); }
void SSCircleLoaderView::setFinishAngleDelta(double degrees) { finishAngleDelta_ = degrees; setNeedsLayout(); }

void SSCircleLoaderView::configure()
{
    // E.g. height 200, proportion 0.8 and line width 1.5 give 100 x 0.8 - 1.5 = 78.5.
    dbRadius_ = (height() / 2.0) * heightProportion_ - dbLineWidth_;
    configureSonarium();
}

void SSCircleLoaderView::configureSonarium()
{
    const double w = width();
    const double h = height();
    const double radius = dbRadius_;
    const QPointF centre(w / 2, h / 2);

    // The font is made again from fontSize_ on every pass, so a setFontSize() change shows here.
    textFont_ = AppFonts::fontWithSize(QApplication::font(), fontSize_);
    const QFontMetricsF metrics(textFont_);

    // The "0" is measured in a 100 x 100 box and centred on the circle's bottom point.
    const QSizeF zeroSize = metrics.boundingRect(QRectF(0, 0, 100, 100), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("0")).size();
    bottomTextLabel_->setText(QStringLiteral("0"));
    bottomTextLabel_->setFont(textFont_);
    setLabelColor(bottomTextLabel_, dbColor_);
    bottomTextLabel_->setGeometry(QRectF(w / 2 - zeroSize.width() / 2, h / 2 + radius - zeroSize.height() / 2,
                                         zeroSize.width(), zeroSize.height()).toAlignedRect());

    const QSizeF overSize = metrics.boundingRect(QRectF(0, 0, 200, 200), Qt::AlignLeft | Qt::AlignTop, kOverText).size();
    topTextLabel_->setText(kOverText);
    topTextLabel_->setFont(textFont_);
    // The mark's top edge is 0.9 of its height above the top point, so its lower 0.1 overlaps the
    // circle.
    topTextLabel_->setGeometry(QRectF(w / 2 - overSize.width() / 2, h / 2 - radius - 0.9 * overSize.height(),
                                      overSize.width(), overSize.height()).toAlignedRect());
    // The OVER mark keeps the colour of the last level shown, resolved under the current scheme.
    topTextColor_ = lastUpdatedDb() >= 1 ? dbColor_ : dbBackColor_;
    setLabelColor(topTextLabel_, topTextColor_);

    // The labels are placed even with a radius of 0 or less, but no layers are added, so the ring
    // is blank.
    if (radius <= 0)
        return;  // Too small to draw a circle.

    // Each arc stops short of the labels by the half-angle the label covers; e.g. a label 10 wide
    // on radius 78.5 gives atan(5 / 78.5), about 3.6 deg.
    const double bottomGap = gapAngle(zeroSize.width(), radius);
    const double topGap = gapAngle(overSize.width(), radius);
    // The left arc runs from 90 + 5 + gap past the bottom to 270 - 7 - gap before the top; the
    // right arc mirrors it about the vertical axis, from 90 - 5 - gap to 270 + 7 + gap.
    const double leftStart = kStartAngle + startAngleDelta_ + bottomGap;
    const double leftEnd = kFinishAngle - finishAngleDelta_ - topGap;
    const double rightStart = kStartAngle - startAngleDelta_ - bottomGap;
    const double rightEnd = kFinishAngle + finishAngleDelta_ + topGap;
    // The tick length is 3 points times the screen scale.
    const double tick = 3 * scaleFactor_;

    // Appends one point, a tick beyond the radius at the arc's end angle, so the path ends in a
    // short outward stroke that counts in the arc's length.
    auto withTick = [&](QPolygonF arc, double endDegrees) {
        const double radians = endDegrees * M_PI / 180.0;
        arc << QPointF(centre.x() + (radius + tick) * std::cos(radians), centre.y() + (radius + tick) * std::sin(radians));
        return arc;
    };
    const QPolygonF leftPath = withTick(arcPoints(centre, radius, leftStart, leftEnd, true), leftEnd);
    const QPolygonF rightPath = withTick(arcPoints(centre, radius, rightStart, rightEnd, false), rightEnd);
    // The foot dots are 0.1 deg arcs at each arc's start, stroked three times the line width.
    const QPolygonF leftDot = arcPoints(centre, radius, leftStart, leftStart + 0.1, true);
    const QPolygonF rightDot = arcPoints(centre, radius, rightStart, rightStart - 0.1, false);

    // Tracks are full from 0 to 1; the progress arcs end at the last level shown, so a rebuild
    // keeps the fill that was on screen.
    addLayers({
        {kBackLeft, leftPath, dbBackColor_, dbTrackWidth_, 0, 1, true, 0, {}, {}},
        {kProgressLeft, leftPath, dbColor_, dbLineWidth_, 0, lastUpdatedDb(), true, 0, {}, {}},
        {kBackRight, rightPath, dbBackColor_, dbTrackWidth_, 0, 1, true, 0, {}, {}},
        {kProgressRight, rightPath, dbColor_, dbLineWidth_, 0, lastUpdatedDb(), true, 0, {}, {}},
        {kPointLeft, leftDot, dbColor_, 3 * dbLineWidth_, 0, 0.001, true, 1, {}, {}},
        {kPointRight, rightDot, dbColor_, 3 * dbLineWidth_, 0, 0.001, true, 1, {}, {}},
    });
}

void SSCircleLoaderView::didUpdateDbStrokeEnd(double fraction)
{
    // A level at full scale or beyond lights the OVER mark in the gauge colour; anything less
    // returns it to the track colour.
    setTopTextColor(fraction >= 1 ? dbColor_ : dbBackColor_);
}

void SSCircleLoaderView::setTopTextColor(const PaletteColor& color)
{
    // This runs on every level change, so an unchanged colour skips the palette write.
    if (topTextColor_ == color)
        return;
    topTextColor_ = color;
    setLabelColor(topTextLabel_, color);
}

void SSCircleLoaderView::setLabelColor(QLabel* label, const PaletteColor& color)
{
    QPalette palette = label->palette();
    // The PaletteColor is resolved at this moment into the label's text colour.
    palette.setColor(QPalette::WindowText, color.resolved());
    label->setPalette(palette);
}
