/*
 * A label that draws its text inside insets and, when auto-adjust is on, refits the font through
 * FontFitting. Refitting happens after each change of text, size, maximum size or minimum scale.
 * The subclasses only pick the fitting variant and the unset value given to both limits: 0 with
 * whole points, NaN with tenths. HTStyledLabel also sets the details text colour.
 */
#include "ui/FittingInsetLabel.h"

#include <cmath>
#include <limits>

#include "ui/ColorPalette.h"

FittingInsetLabel::FittingInsetLabel(FontFitting::Variant variant, double unsetLimit, QWidget* parent)
    : Label(parent), variant_(variant), maxFontSize_(unsetLimit), minFontScale_(unsetLimit)
{
}

void FittingInsetLabel::setInsets(double left, double top, double right, double bottom)
{
    leftInset_ = left;
    topInset_ = top;
    rightInset_ = right;
    bottomInset_ = bottom;
    // Insets only trigger a repaint; the font is not refitted.
    update();
}

void FittingInsetLabel::setAutoAdjustFontSize(bool adjust)
{
    autoAdjustFontSize_ = adjust;
    adjustFontSize();
}

void FittingInsetLabel::setMaxFontSize(double size)
{
    maxFontSize_ = size;
    adjustFontSize();
}

void FittingInsetLabel::setMinFontScale(double scale)
{
    minFontScale_ = scale;
    adjustFontSize();
}

void FittingInsetLabel::setText(const QString& text)
{
    Label::setText(text);
    adjustFontSize();
}

void FittingInsetLabel::adjustFontSize()
{
    // Does nothing while auto-adjust is off; turning it on fits the font at once.
    if (autoAdjustFontSize_)
        FontFitting::fontSizeToFitMaxFontSize(*this, maxFontSize_, minFontScale_, variant_);
}

void FittingInsetLabel::resizeEvent(QResizeEvent* event)
{
    Label::resizeEvent(event);
    adjustFontSize();
}

void FittingInsetLabel::drawTextInRect(QPainter& painter, const QRectF& rect)
{
    // Insets shrink the text rect: left 4 and right 6 on a 100-wide rect leave 90.
    Label::drawTextInRect(painter, rect.adjusted(leftInset_, topInset_, -rightInset_, -bottomInset_));
}

ObjcFlexibleLabel::ObjcFlexibleLabel(QWidget* parent)
    : FittingInsetLabel(FontFitting::Variant::WholePoints, 0, parent)
{
}

FlexibleLabel::FlexibleLabel(QWidget* parent)
    : FittingInsetLabel(FontFitting::Variant::Tenths, std::numeric_limits<double>::quiet_NaN(), parent)
{
}

HTStyledLabel::HTStyledLabel(QWidget* parent) : ObjcFlexibleLabel(parent)
{
    // The colour is a scheme-dependent token and resolves under the current scheme.
    setTextColor(ColorPalette::detailsText());
}
