#pragma once
#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QString>

#include "records/camera/OverlayCanvas.h"

/// Text helpers of the overlay: measure and place single lines. Sizes are in the canvas's
/// units (1 point = 1 pixel). The overlay font is the application's bold face (its digits are
/// all of one width, so changing digits never shift a line). Any thread, once overlayFont() was
/// first called on the main thread (the font file registers there).
namespace snmContextDrawer {

/// The bold face at `size` points.
QFont overlayFont(double size);

/// Draws `text` in `font` and `color` with its anchor at `position`; answers its typographic
/// width and the height of its ink.
QSizeF drawAttributedText(OverlayCanvas& context, const QString& text, const QFont& font, const QColor& color,
                          QPointF position, OverlayTextAlignment alignment);
/// drawAttributedText() in the standard overlay font: bold, 35 points, white.
QSizeF drawText(OverlayCanvas& context, const QString& text, QPointF position, OverlayTextAlignment alignment);
/// Typographic width of one line of `text` in `font`.
double widthOfAttributedText(const OverlayCanvas& context, const QString& text, const QFont& font);
/// Width and ink height of `text` in the bold face of `fontSize`.
QSizeF sizeOfLineWithText(const OverlayCanvas& context, const QString& text, double fontSize);
/// The font size whose ink height of `text` best meets `height` (h(s) = ink height at size s):
/// from s = height, when h(height) > height, the smallest size still taller than `height`
/// (lowered while h(s − 1) > height); otherwise the largest size below it (raised while
/// h(s + 1) < height).
double perfectFontSizeOfText(const OverlayCanvas& context, const QString& text, double height);

}  // namespace snmContextDrawer
