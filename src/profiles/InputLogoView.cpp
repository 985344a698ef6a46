/*
 * Paints a mask icon in a single tint colour, centred in the widget, and lets mouse events pass
 * through to whatever lies beneath.
 */
#include "profiles/InputLogoView.h"

#include <QPainter>

InputLogoView::InputLogoView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void InputLogoView::setIcon(const QIcon& icon)
{
    icon_ = icon;
    update();
}

void InputLogoView::setTintColor(const PaletteColor& color)
{
    tint_ = color;
    update();
}

void InputLogoView::paintEvent(QPaintEvent*)
{
    if (icon_.isNull())
        return;
    // The icon is asked for as a square on the shorter side, at the screen's pixel ratio, so it
    // stays sharp on dense displays.
    const int side = std::min(width(), height());
    const qreal ratio = devicePixelRatioF();
    QPixmap mask = icon_.pixmap(QSize(side, side), ratio);
    // The mask's shape in the flat tint colour.
    QPainter tinter(&mask);
    // SourceIn keeps the mask's alpha and replaces its colour with the tint.
    tinter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tinter.fillRect(QRect(QPoint(0, 0), mask.size()), tint_.resolved());
    tinter.end();
    QPainter painter(this);
    // Dividing by the pixmap's own ratio gives its size in widget units for centring.
    const QSizeF shown = QSizeF(mask.size()) / mask.devicePixelRatio();
    painter.drawPixmap(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), mask);
}
