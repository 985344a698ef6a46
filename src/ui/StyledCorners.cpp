/*
 * Computes and paints the shared corner-and-border look: customInit settles the radius from the
 * height, outline gives the rounded shape, paint fills then strokes, and styleSheet writes the
 * same values as a Qt style sheet.
 */
#include "ui/StyledCorners.h"

#include <QPainter>

void StyledCorners::customInit(double frameHeight)
{
    // Only round changes the radius: a 44-point frame gets 22; otherwise the set radius stays.
    if (round)
        cornerRadius = frameHeight * 0.5;
}

QPainterPath StyledCorners::outline(const QRectF& bounds) const
{
    QPainterPath path;
    path.addRoundedRect(bounds, cornerRadius, cornerRadius);
    return path;
}

void StyledCorners::paint(QPainter& painter, const QRectF& bounds, const PaletteColor& background) const
{
    const QColor fill = background.resolved();
    // An invalid resolved colour skips the fill, but the border is still drawn.
    if (fill.isValid()) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(outline(bounds), fill);
        painter.restore();
    }
    paintBorder(painter, bounds, background);
}

void StyledCorners::paintBorder(QPainter& painter, const QRectF& bounds, const PaletteColor& background) const
{
    // save and restore leave the caller's antialiasing, pen and brush unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor stroke = (borderColor.isNull() ? background : borderColor).resolved();
    if (borderWidth > 0 && stroke.isValid()) {
        // The border lies inside the bounds, like a layer border.
        const double half = borderWidth / 2;
        // Insetting by half the width keeps the pen's outer edge on the bounds: width 2 and radius
        // 10 give an inset of 1 and radius 9, never below 0.
        const QRectF inner = bounds.adjusted(half, half, -half, -half);
        const double radius = std::max(0.0, cornerRadius - half);
        painter.setPen(QPen(stroke, borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(inner, radius, radius);
    }
    painter.restore();
}

QString StyledCorners::styleSheet(const QString& selector, const PaletteColor& background) const
{
    const QColor fill = background.resolved();
    const QColor stroke = (borderColor.isNull() ? background : borderColor).resolved();
    QString sheet = QStringLiteral("%1 { border-radius: %2px; border: %3px solid %4; background: %5; }")
                        .arg(selector)
                        .arg(cornerRadius)
                        .arg(borderWidth)
                        .arg(stroke.isValid() ? stroke.name(QColor::HexArgb) : QStringLiteral("transparent"))
                        .arg(fill.isValid() ? fill.name(QColor::HexArgb) : QStringLiteral("transparent"));
    return sheet;
}
