/*
 * Builds a left-aligned button with a two-line attributed title whose font sizes depend on the
 * main screen's width, plus up to two separators made on demand. setTitle1 builds the title.
 * setupTopBorder and setupLeftBorder each set a flag, create their separator only once and lay the
 * button out again. layoutTitle places the title at titleLeftInset and sizes each separator that
 * is both wanted and present.
 */
#include "ui/UIButtonWithTwoLabels.h"

#include "platform/device/DeviceProfile.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/Label.h"

UIButtonWithTwoLabels::UIButtonWithTwoLabels(QWidget* parent) : Button(parent)
{
    setBackgroundColor(ColorPalette::defaultBackground());
    setContentHorizontalAlignment(Qt::AlignLeft);
    titleLabel()->setNumberOfLines(0);
}

void UIButtonWithTwoLabels::setTitle1(const QString& title1, const QString& title2)
{
    const bool wide = DeviceProfile::current().mainScreenBounds().width() > 480;
    TextAttributes first;
    first.font = AppFonts::helveticaMediumFontWithSize(wide ? 8.5 : 8);
    first.color = ColorPalette::spectrumBottomButtonsTitle();
    TextAttributes second;
    second.font = AppFonts::helveticaMediumFontWithSize(wide ? 14.5 : 13);
    second.color = ColorPalette::dosimeterPercentValue();
    second.lineSpacing = -10;
    AttributedString title(title1, first);
    // The newline is part of the second run, so it takes the second line's attributes.
    title.append(QLatin1Char('\n') + title2, second);
    setAttributedTitle(title);
}

double UIButtonWithTwoLabels::titleLeftInset(double screenWidth)
{
    if (screenWidth <= 480)
        return 10;
    // Worked example: 320 gives 10, 568 gives 15 (above 480, at most 568), and 569 gives 20.
    return screenWidth <= 568 ? 15 : 20;
}

QWidget* UIButtonWithTwoLabels::makeSeparator()
{
    auto* separator = new QWidget(this);
    separator->setAttribute(Qt::WA_TransparentForMouseEvents);
    RefreshColorScheme::setBackgroundColor(separator, ColorPalette::graphButtonsSeparatorColor());
    separator->show();
    return separator;
}

void UIButtonWithTwoLabels::setupTopBorder()
{
    needTopBorder_ = true;
    // Created only on the first call, so repeated calls reuse the same separator and never stack
    // copies.
    if (!topBorder_)
        topBorder_ = makeSeparator();
    layoutTitle();
}

void UIButtonWithTwoLabels::setupLeftBorder()
{
    needLeftBorder_ = true;
    if (!leftBorder_)
        leftBorder_ = makeSeparator();
    layoutTitle();
}

void UIButtonWithTwoLabels::layoutTitle()
{
    const double inset = titleLeftInset(DeviceProfile::current().mainScreenBounds().width());
    // Only the left edge moves in: on a 320-point screen the title starts 10 points in and keeps
    // the full height and right edge.
    titleLabel()->setGeometry(QRectF(rect()).adjusted(inset, 0, 0, 0).toAlignedRect());
    if (needTopBorder_ && topBorder_)
        topBorder_->setGeometry(0, 0, width(), 1);
    if (needLeftBorder_ && leftBorder_)
        leftBorder_->setGeometry(0, 0, 1, height() - 7);
}
