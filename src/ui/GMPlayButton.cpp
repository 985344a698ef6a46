/*
 * Paints the play button's background as a 1-point outline plus a filled inner shape, both
 * switching between circle and rounded square on the selected state. The colour setters only store
 * the colour and schedule a repaint.
 */
#include "ui/GMPlayButton.h"

#include <QPainter>
#include <QPainterPath>

void GMPlayButton::setStrokeColour(const PaletteColor& colour)
{
    stroke_ = colour;
    update();
}

void GMPlayButton::setFillColour(const PaletteColor& colour)
{
    fill_ = colour;
    update();
}

QPainterPath GMPlayButton::outlinePath(const QRectF& rect) const
{
    QPainterPath path;
    // Selected, the outline sits 2 points in and the fill 7 points in, so the fill is 5 points
    // inside the outline, matching the ellipse case.
    if (isSelected())
        path.addRoundedRect(rect.adjusted(2, 2, -2, -2), 8, 8);
    else
        path.addEllipse(rect);
    return path;
}

QPainterPath GMPlayButton::fillPath(const QRectF& rect) const
{
    QPainterPath path;
    if (isSelected())
        path.addRoundedRect(rect.adjusted(7, 7, -7, -7), 8, 8);
    else
        path.addEllipse(rect.adjusted(5, 5, -5, -5));
    return path;
}

void GMPlayButton::paintBackground(QPainter& painter)
{
    // Half a point in, so the 1-point outline stays inside the widget.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(stroke_.resolved(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outlinePath(bounds));
    // The fill is drawn after the outline and without a pen, so it gets no stroke of its own.
    painter.fillPath(fillPath(bounds), fill_.resolved());
}
