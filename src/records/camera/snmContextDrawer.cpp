#include "records/camera/snmContextDrawer.h"

#include <QFontMetricsF>

#include <algorithm>

#include "ui/Fonts.h"

namespace snmContextDrawer {
namespace {
constexpr double kStandardOverlayFontSize = 35;
}  // namespace

QFont overlayFont(double size)
{
    // The face is looked up once (on the main thread, which registers the font file); sizes
    // are set here in points of the canvas, whose resolution makes them pixels.
    static const QFont face = AppFonts::helveticaBoldFontWithSize(kStandardOverlayFontSize);
    QFont font(face);
    font.setPointSizeF(std::max(size, 0.5));
    return font;
}

QSizeF drawAttributedText(OverlayCanvas& context, const QString& text, const QFont& font, const QColor& color,
                          QPointF position, OverlayTextAlignment alignment)
{
    return context.drawText(text, font, color, position, alignment);
}

QSizeF drawText(OverlayCanvas& context, const QString& text, QPointF position, OverlayTextAlignment alignment)
{
    return context.drawText(text, overlayFont(kStandardOverlayFontSize), Qt::white, position, alignment);
}

double widthOfAttributedText(const OverlayCanvas& context, const QString& text, const QFont& font)
{
    return QFontMetricsF(font, context.device()).horizontalAdvance(text);
}

QSizeF sizeOfLineWithText(const OverlayCanvas& context, const QString& text, double fontSize)
{
    const QFontMetricsF metrics(overlayFont(fontSize), context.device());
    return {metrics.horizontalAdvance(text), metrics.tightBoundingRect(text).height()};
}

double perfectFontSizeOfText(const OverlayCanvas& context, const QString& text, double height)
{
    const auto inkHeight = [&](double size) { return sizeOfLineWithText(context, text, size).height(); };
    double size = std::max(1.0, height);
    if (inkHeight(size) <= 0)
        return size;  // nothing visible to fit (an empty or blank text)
    if (inkHeight(size) > height) {
        while (size > 1 && inkHeight(size - 1) > height)
            size -= 1;
    } else {
        while (inkHeight(size + 1) < height)
            size += 1;
    }
    return size;
}

}  // namespace snmContextDrawer
