/*
 * Paints a half-point hairline across the top of a one-point-high child widget of the spectrum
 * strip, in the scheme's graph separator colour.
 */
#include "meter/SpectrumStripSeparator.h"

#include <QPainter>

#include "ui/ColorPalette.h"

SpectrumStripSeparator::SpectrumStripSeparator(QWidget* host) : QWidget(host)
{
    // The line lets touches and clicks through to the strip under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SpectrumStripSeparator::placeAt(int y, int width, bool onTop)
{
    // The widget is one point high while the painted line is kThickness (0.5) high.
    setGeometry(0, y, width, 1);
    if (onTop) {
        show();
        raise();
    }
}

void SpectrumStripSeparator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The colour is resolved at paint time, so the update() from refreshColorScheme draws the new
    // scheme's colour.
    painter.fillRect(QRectF(0, 0, width(), kThickness), ColorPalette::graphSeparatorColor().resolved());
}
