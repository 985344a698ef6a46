/*
 * Computes and paints the loading indicator's frames from elapsed time. frameAt maps the seconds
 * since a wobble began to the stroke bounds, the dot's position and its radius. presentation feeds
 * frameAt from the clock that wobble starts, and paint draws a given frame. Every position comes
 * from pointOnArc, so the arc, the stroked part and the dot share one parametrisation.
 */
#include "ui/OvalLayer.h"

#include <QPainter>

#include <cmath>

#include "platform/views/TimingCurve.h"
#include "ui/ColorCatalogue.h"

namespace {

// Fraction 0 sits at 1.8 pi from +x, measured clockwise on screen.
constexpr double kStartAngle = 1.8 * M_PI;
const QPointF kCentre(OvalLayer::kSide / 2, OvalLayer::kSide / 2);

}  // namespace

QPointF OvalLayer::pointOnArc(double fraction)
{
    // Clockwise on screen, where y grows downwards, is the growing angle.
    const double angle = kStartAngle + 2 * M_PI * fraction;
    // Example: fraction 0.25 gives angle 2.3 pi, which is 0.3 pi past +x, so the point is (42 + 32
    // cos 0.3pi, 42 + 32 sin 0.3pi), below and to the right of the centre.
    return kCentre + QPointF(kRadius * std::cos(angle), kRadius * std::sin(angle));
}

QPainterPath OvalLayer::arcPath()
{
    QPainterPath path(pointOnArc(0));
    constexpr int kSegments = 120;
    for (int i = 1; i <= kSegments; ++i)
        path.lineTo(pointOnArc(static_cast<double>(i) / kSegments));
    return path;
}

OvalLayer::Frame OvalLayer::frameAt(double seconds)
{
    Frame frame;
    frame.dotPosition = pointOnArc(0);
    // Negative times (no wobble yet) and times of 2 s or more give the resting frame: an empty
    // stroke and a small dot at the arc's start.
    if (seconds < 0 || seconds >= kAnimationDuration)
        return frame;
    frame.strokeEnd = seconds / kAnimationDuration;
    // Example: at 1.5 s the stroke spans fractions 0.5 to 0.75.
    frame.strokeStart = seconds < 1.0 ? 0.0 : seconds - 1.0;
    frame.dotPosition = pointOnArc(seconds / kAnimationDuration);
    static const TimingFunction easeOut = TimingCurve::easeOut();
    // The ease-out curve receives 0..1 as seconds run from 0.5 to 1.5. The shrink is linear: at
    // 1.75 s the radius is 10 - 6 * 0.25 / 0.5 = 7.
    if (seconds >= 0.5 && seconds < 1.5)
        frame.dotRadius = kSmallDotRadius + (kLargeDotRadius - kSmallDotRadius) * easeOut(seconds - 0.5);
    else if (seconds >= 1.5)
        frame.dotRadius = kLargeDotRadius - (kLargeDotRadius - kSmallDotRadius) * (seconds - 1.5) / 0.5;
    return frame;
}

void OvalLayer::wobble()
{
    clock_.start();
}

OvalLayer::Frame OvalLayer::presentation() const
{
    // A clock that was never started is invalid, so the layer rests until the first wobble.
    return clock_.isValid() ? frameAt(clock_.nsecsElapsed() / 1e9) : frameAt(-1);
}

QColor OvalLayer::strokeColor()
{
    const auto brandRed = ColorCatalogue::variants(QStringLiteral("brandRed"));
    // The name is resolved only when the catalogue holds it.
    return brandRed ? PaletteColor::named(QStringLiteral("brandRed")).resolved() : QColor(Qt::red);
}

QColor OvalLayer::backgroundColor()
{
    const auto darkBlack = ColorCatalogue::variants(QStringLiteral("DarkBlackColor"));
    return darkBlack ? PaletteColor::named(QStringLiteral("DarkBlackColor")).resolved() : QColor();
}

void OvalLayer::paint(QPainter& painter, const QRectF& bounds, const Frame& frame)
{
    painter.save();
    painter.translate(bounds.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    // The layer clips to a disc (corner radius half its height).
    QPainterPath disc;
    disc.addEllipse(QRectF(0, 0, kSide, kSide));
    painter.setClipPath(disc);
    // An invalid colour means no background fill; the disc clip still applies.
    if (const QColor background = backgroundColor(); background.isValid())
        painter.fillPath(disc, background);

    const QColor red = strokeColor();
    if (frame.strokeEnd > frame.strokeStart) {
        QPainterPath part(pointOnArc(frame.strokeStart));
        constexpr int kSegments = 120;
        // Uses one segment per 1/120 of a turn, rounded up, with at least one; a quarter-turn span
        // draws 30 segments.
        const int steps = std::max(1, static_cast<int>(std::ceil((frame.strokeEnd - frame.strokeStart) * kSegments)));
        for (int i = 1; i <= steps; ++i)
            part.lineTo(pointOnArc(frame.strokeStart + (frame.strokeEnd - frame.strokeStart) * i / steps));
        painter.setPen(QPen(red, kLineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(part);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(red);
    painter.drawEllipse(frame.dotPosition, frame.dotRadius, frame.dotRadius);
    painter.restore();
}
