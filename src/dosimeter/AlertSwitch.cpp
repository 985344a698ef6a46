/*
 * Draws a checkable switch from three palette colours. Each setter stores its colour and repaints,
 * and paintEvent resolves the colours only at paint time, so a colour scheme change needs nothing
 * more than a repaint.
 */
#include "dosimeter/AlertSwitch.h"

#include <QPainter>

#include "platform/views/KeyboardActivation.h"

AlertSwitch::AlertSwitch(QWidget* parent) : QAbstractButton(parent), offTint_(QColor(0x78, 0x78, 0x80, 0x52))
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // The widget is fixed at the 51 by 31 sizeHint, so the paint geometry below never has to
    // scale.
    setFixedSize(sizeHint());
    KeyboardActivation::installOnButton(this);
}

void AlertSwitch::setOnTintColor(const PaletteColor& color)
{
    onTint_ = color;
    update();
}

void AlertSwitch::setOffTintColor(const PaletteColor& color)
{
    offTint_ = color;
    update();
}

void AlertSwitch::setThumbTintColor(const PaletteColor& color)
{
    thumbTint_ = color;
    update();
}

void AlertSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(isChecked() ? onTint_.resolved() : offTint_.resolved());
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    // The thumb sits 2 px inside the track on every side. The 31 px widget gives a 30 px track, so
    // the thumb is 26 px, at x 2.5 when off and 22.5 when on.
    const double side = track.height() - 4;
    const double x = isChecked() ? track.right() - 2 - side : track.left() + 2;
    // A faint shadow circle is painted 1 px lower first, and the thumb is painted over it.
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawEllipse(QRectF(x, track.top() + 3, side, side));
    painter.setBrush(thumbTint_.resolved());
    painter.drawEllipse(QRectF(x, track.top() + 2, side, side));
}
