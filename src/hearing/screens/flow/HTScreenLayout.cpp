/*
 * Factory functions for the widgets that the hearing-test screens share: wrapping labels
 * specialised into titles and body text, the filled primary button, the outlined option buttons
 * and the navigation-bar icon buttons. Each returns a new widget styled with palette colours. Both
 * button kinds take their font size from the current screen height, and the option title colour
 * from the scheme at the moment of creation.
 */
#include "hearing/screens/flow/HTScreenLayout.h"

#include "platform/device/DeviceProfile.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/ImageAssets.h"
#include "ui/PBAppearance.h"
#include "ui/Label.h"
#include "ui/PBStyledButton.h"
#include "ui/WrappingLabel.h"

namespace HTScreenLayout {

// This is the base for makeTitle and makeBody, which set font and colour on top of it.
Label* makeWrappingLabel(QWidget* parent)
{
    auto* label = new WrappingLabel(parent);
    label->setTextAlignment(Qt::AlignLeft);
    return label;
}

Label* makeTitle(QWidget* parent)
{
    Label* label = makeWrappingLabel(parent);
    label->setFont(AppFonts::gothamBoldFontWithSize(32));
    label->setTextColor(PaletteColor::named(QStringLiteral("headerTextColor")));
    return label;
}

Label* makeBody(QWidget* parent)
{
    Label* label = makeWrappingLabel(parent);
    label->setFont(AppFonts::gothamBookFontWithSize(16));
    label->setTextColor(PaletteColor::named(QStringLiteral("bodyTextColor")));
    return label;
}

Button* makeBarButton(const QString& imageName)
{
    // The button is made without a parent; the caller places it, for example as a navigation-bar
    // item.
    auto* button = new Button;
    button->setImage(ImageAssets::imageNamed(imageName, QSizeF(22, 22)));
    button->setTintColor(PaletteColor::named(QStringLiteral("headerTextColor")));
    button->setFixedSize(36, 36);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

unsigned optionTitleColor()
{
    // The colour is read at call time, so a button keeps the title colour of the scheme it was
    // created under.
    return PBAppearance::appearance().isDefaultScheme() ? kOptionTitleColor : kOptionTitleColorLight;
}

double optionButtonFontSize()
{
    // Only an exact height of 568 points gets the smaller 14 pt; every other height gets 16 pt.
    return DeviceProfile::current().mainScreenBounds().height() == 568 ? 14 : 16;
}

PBStyledButton* makePrimaryButton(QWidget* parent)
{
    auto* button = new PBStyledButton(parent);
    button->setCornerRadius(4);
    button->setTitleColor(PaletteColor(Qt::white));
    button->setBackgroundColor(PaletteColor::named(QStringLiteral("brandRed")));
    button->setTitleFont(AppFonts::gothamMediumFontWithSize(optionButtonFontSize()));
    button->setFixedHeight(kButtonHeight);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

PBStyledButton* makeOptionButton(QWidget* parent)
{
    auto* button = new PBStyledButton(parent);
    button->setCornerRadius(8);
    button->setBorderWidth(1);
    button->setBorderColor(ColorPalette::lightBorder());
    button->setTitleColor(PaletteColor(ColorPalette::colorWithHex(optionTitleColor())));
    button->setBackgroundColor(ColorPalette::accentBackground());
    button->setTitleFont(AppFonts::gothamMediumFontWithSize(optionButtonFontSize()));
    // Option buttons are 10 px taller than the primary button: 64 px against 54 px.
    button->setFixedHeight(kButtonHeight + 10);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace HTScreenLayout
