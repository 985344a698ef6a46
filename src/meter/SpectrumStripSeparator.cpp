#include "meter/SpectrumStripSeparator.h"

#include <QPainter>

#include "ui/ColorPalette.h"

SpectrumStripSeparator::SpectrumStripSeparator(QWidget* host) : QWidget(host)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SpectrumStripSeparator::placeAt(int y, int width)
{
    frameAt(y, width);
    show();
    raise();
}

void SpectrumStripSeparator::frameAt(int y, int width)
{
    setGeometry(0, y, width, 1);
}

void SpectrumStripSeparator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRectF(0, 0, width(), kThickness), ColorPalette::graphSeparatorColor().resolved());
}
