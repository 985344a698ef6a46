/*
 * Draws a ring of two halves, each with a track, a partial fill and a dot at its start, around a
 * tinted logo. drawingForSize turns the view size and the start and finish angles with their
 * deltas into a centre, a radius and two Half values holding the fill fractions.
 * updateDbStrokeEndLeft sets those fractions and repaints. Angles are in degrees, clockwise with y
 * pointing down.
 */
#include "hearing/screens/results/HTCircleLoaderView.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "ui/ColorPalette.h"
#include "ui/ImageAssets.h"

namespace {
constexpr double kCircleLoaderPi = 3.141592653589793;
}  // namespace

HTCircleLoaderView::HTCircleLoaderView(QWidget* parent)
    : View(parent),
      dbColor_(QColor::fromRgbF(0.7372549f, 0.2705882f, 0.2941176f)),
      dbBackColor_(ColorPalette::colorWithHex(0x171710))
{
}

double HTCircleLoaderView::transformToRadians(double degrees) { return degrees * kCircleLoaderPi / 180; }
double HTCircleLoaderView::transformToDegrees(double radians) { return radians * 180 / kCircleLoaderPi; }

void HTCircleLoaderView::setDbBackColor(const QColor& colour)
{
    dbBackColor_ = colour;
    update();
}

double HTCircleLoaderView::radiusForHeight(double height) const
{
    // The line width is taken off the radius so the stroke stays inside the proportion of the
    // height. For example, height 200, proportion 1 and line width 10 give a radius of 90.
    return height / 2 * heightProportion_ - dbLineWidth_;
}

double HTCircleLoaderView::dbRadius() const { return radiusForHeight(height()); }

void HTCircleLoaderView::updateDbStrokeEndLeft(double left, double rightStrokeEnd)
{
    // Each half changes on its own; the change is not animated (duration 0).
    if (left != leftUpdatedDb_)
        leftUpdatedDb_ = left;
    // Both fractions are stored without a range check; paintEvent clamps them. update() runs even
    // when neither value changed.
    if (rightStrokeEnd != rightUpdatedDb_)
        rightUpdatedDb_ = rightStrokeEnd;
    update();
}

HTCircleLoaderView::Drawing HTCircleLoaderView::drawingForSize(const QSizeF& size) const
{
    Drawing drawing;
    const double radius = radiusForHeight(size.height());
    drawing.centre = QPointF(size.width() / 2, size.height() / 2);
    drawing.radius = radius;
    const double leftStart = startAngle_ + startAngleDelta_;
    const double leftEnd = finishAngle_ - finishAngleDelta_;
    const double rightStart = startAngle_ - startAngleDelta_;
    // The halves mirror each other. For example, start 90, finish 270 and both deltas 10 give a
    // left half from 100 sweeping +160, and a right half from 80 sweeping −160, because of the
    // −360 on its end.
    const double rightEnd = finishAngle_ + finishAngleDelta_ - 360;
    drawing.left = {leftStart, leftEnd - leftStart, leftUpdatedDb_};
    drawing.right = {rightStart, rightEnd - rightStart, rightUpdatedDb_};
    // For example, a radius of 90 gives a 140-point logo frame. The frame's top-left corner sits
    // 25 and 20 points right of and below the circle's bounding box corner. A small radius clamps
    // the side to 0.
    const double side = std::max(0.0, 2 * radius - 40);
    drawing.backgroundImageFrame = QRectF(size.width() / 2 + 25 - radius, size.height() / 2 + 20 - radius, side, side);
    return drawing;
}

namespace {

/// The arc of `half` from its start over `fraction` of its sweep, in Qt's angle convention
/// (counter-clockwise positive with y up, so our clockwise-with-y-down angles change sign).
QPainterPath circleLoaderArc(const QPointF& centre, double radius, const HTCircleLoaderView::Half& half, double fraction)
{
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    QPainterPath path;
    // Moving to the arc's start first keeps the path from drawing a line in from (0, 0).
    path.arcMoveTo(box, -half.startAngle);
    path.arcTo(box, -half.startAngle, -half.sweep * fraction);
    return path;
}

QPointF circleLoaderPointAt(const QPointF& centre, double radius, double degrees)
{
    const double angle = HTCircleLoaderView::transformToRadians(degrees);
    // With y pointing down, cos and sin of the same angle give the point that the sign-flipped arc
    // starts from.
    return centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
}

}  // namespace

void HTCircleLoaderView::paintEvent(QPaintEvent* event)
{
    View::paintEvent(event);
    const Drawing ring = drawing();
    // A radius of 0 or less, as in a very short view, draws nothing at all, not even the logo.
    if (ring.radius <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const QPixmap logo = ImageAssets::imageNamed(QStringLiteral("circleLoaderBackgroundLogo"), ring.backgroundImageFrame.size());
    if (!logo.isNull()) {
        // The logo is scaled to fit the frame with its aspect ratio kept, then centred in the
        // frame.
        const QSizeF fitted = logo.deviceIndependentSize().scaled(ring.backgroundImageFrame.size(), Qt::KeepAspectRatio);
        const QRectF target(ring.backgroundImageFrame.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        painter.drawPixmap(target, ImageAssets::tinted(logo, ColorPalette::graphButtonsSeparatorColor().resolved()), QRectF(logo.rect()));
    }

    for (const Half& half : {ring.left, ring.right}) {
        // The full track is drawn first, and the fill is painted over it in the narrower line
        // width.
        painter.setPen(QPen(dbBackColor_, dbTrackWidth_, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(circleLoaderArc(ring.centre, ring.radius, half, 1));
        // Fractions below 0 show no fill, and fractions above 1 show a full half.
        const double fill = std::clamp(half.fill, 0.0, 1.0);
        painter.setPen(QPen(dbColor_, dbLineWidth_, Qt::SolidLine, Qt::RoundCap));
        if (fill > 0)
            painter.drawPath(circleLoaderArc(ring.centre, ring.radius, half, fill));
        painter.setPen(Qt::NoPen);
        painter.setBrush(dbColor_);
        // The start dot's radius is 1.5 times the line width.
        const double dot = 3 * dbLineWidth_ / 2;
        painter.drawEllipse(circleLoaderPointAt(ring.centre, ring.radius, half.startAngle), dot, dot);
        // The brush is cleared so the next half's arcs are stroked, not filled.
        painter.setBrush(Qt::NoBrush);
    }
}
