/*
 * Draws the record screens' pictures into transparent pixmaps sized for the screen's pixel
 * density. One kind is a single glyph taken from the icon font; the other is a play or stop button
 * drawn with shapes inside a ring. showPlayStop() pairs that button picture with a localized
 * accessible name.
 */
#include "ui/RecordGlyphs.h"

#include <QGuiApplication>
#include <QPainter>

#include <cmath>

#include "platform/foundation/Localization.h"
#include "ui/Button.h"
#include "ui/Fonts.h"

namespace {
constexpr quint32 kGlyphAccent = 0xE8394A;

QPixmap transparentPixmap(double side)
{
    // Without an application object the ratio falls back to 1. Example: side 24 at ratio 2 gives a
    // 48×48 pixmap that still paints as 24 points.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(int(std::ceil(side * ratio)), int(std::ceil(side * ratio))));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}
}  // namespace

QPixmap RecordGlyphs::glyph(char32_t codePoint, double side, const QColor& color)
{
    QPixmap pixmap = transparentPixmap(side);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The font size is 80% of the side, leaving a margin around the glyph inside the square.
    painter.setFont(AppFonts::namedFont(QStringLiteral("ionicons"), side * 0.8));
    painter.setPen(color);
    painter.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, AppFonts::iconGlyph(codePoint));
    return pixmap;
}

QPixmap RecordGlyphs::playStopButton(bool playing, double side)
{
    QPixmap pixmap = transparentPixmap(side);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = QColor::fromRgb(kGlyphAccent);
    painter.setPen(QPen(accent, 2));
    // Inset by 1 so the 2-wide ring, which is centred on the path, stays inside the pixmap.
    painter.drawEllipse(QRectF(1, 1, side - 2, side - 2));
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    const double c = side / 2;
    if (playing) {
        // Stop square: 28% of the side, centred. At side 40 it is 11.2 points wide and starts at
        // 14.4 on both axes.
        painter.drawRect(QRectF(c - side * 0.14, c - side * 0.14, side * 0.28, side * 0.28));
    } else {
        // Play triangle: its vertical edge lies 0.1 of the side left of centre, its tip 0.18 right
        // of it, and it spans 0.34 of the side in height.
        const QPointF triangle[] = {{c - side * 0.1, c - side * 0.17}, {c - side * 0.1, c + side * 0.17}, {c + side * 0.18, c}};
        painter.drawPolygon(triangle, 3);
    }
    return pixmap;
}

void RecordGlyphs::showPlayStop(Button& button, bool playing, double side)
{
    button.setImage(playStopButton(playing, side));
    button.setAccessibleName(Localization::localizedString(playing ? QStringLiteral("records.accessibility.stop_playing")
                                                                   : QStringLiteral("records.accessibility.play")));
}
