/*
 * Paints the styled button's background through its corner shape on each repaint; the hearing-test
 * subclass only presets radius 4 and its title and background colours.
 */
#include "ui/PBStyledButton.h"

#include <QPainter>

#include "ui/ColorPalette.h"

PBStyledButton::PBStyledButton(QWidget* parent) : Styled<LocalisedButton>(parent) {}

void PBStyledButton::paintBackground(QPainter& painter)
{
    styledCorners().paint(painter, QRectF(rect()), backgroundColor());
}

HTStyledButton::HTStyledButton(QWidget* parent) : PBStyledButton(parent)
{
    setCornerRadius(4);
    setTitleColor(ColorPalette::colorWithHex(0xF0C3C8));
    setBackgroundColor(ColorPalette::colorWithHex(0xCA3947));
}
