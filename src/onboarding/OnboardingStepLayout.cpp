/*
 * Builds the parts the onboarding steps share. Each function creates one new widget or layout with
 * the common fonts, colours, margins and sizes and returns it to the caller. A step usually calls
 * makeRoot, then makeColumn on that root, then places titles, bodies and buttons in the column
 * itself. Only makeColumn, which installs itself on its parent, and addAnimation, which fills its
 * container, attach anything to a layout. Colours are given by palette name so they follow the
 * colour scheme.
 */
#include "onboarding/OnboardingStepLayout.h"

#include <QBoxLayout>

#include "platform/device/SafeArea.h"
#include "platform/animation/LottieAnimation.h"
#include "platform/animation/LottieAnimationView.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/Label.h"
#include "ui/PBStyledButton.h"
#include "ui/RefreshColorScheme.h"
#include "ui/SeparatedView.h"
#include "ui/WrappingLabel.h"

namespace OnboardingStepLayout {

SeparatedView* makeRoot()
{
    auto* root = new SeparatedView;
    RefreshColorScheme::setBackgroundColor(root, ColorPalette::defaultBackground());
    return root;
}

QVBoxLayout* makeColumn(QWidget* parent)
{
    auto* column = new QVBoxLayout(parent);
    // int() drops any fraction of the safe-area insets: a top inset of 47.5 gives a top margin of
    // 63.
    column->setContentsMargins(kSideMargin, int(SafeArea::top()) + 16, kSideMargin, int(SafeArea::bottom()) + 20);
    column->setSpacing(14);
    return column;
}

Label* makeTitle(QWidget* parent)
{
    // WrappingLabel lets long localised titles wrap over several lines.
    auto* label = new WrappingLabel(parent);
    label->setFont(AppFonts::gothamBoldFontWithSize(32));
    label->setTextColor(PaletteColor::named(QStringLiteral("headerTextColor")));
    label->setTextAlignment(Qt::AlignHCenter);
    return label;
}

Label* makeBody(QWidget* parent)
{
    auto* label = new WrappingLabel(parent);
    label->setFont(AppFonts::gothamBookFontWithSize(16));
    label->setTextColor(PaletteColor::named(QStringLiteral("bodyTextColor")));
    label->setTextAlignment(Qt::AlignHCenter);
    return label;
}

PBStyledButton* makePrimaryButton(QWidget* parent)
{
    auto* button = new PBStyledButton(parent);
    button->setCornerRadius(4);
    button->setTitleColor(PaletteColor(Qt::white));
    button->setBackgroundColor(PaletteColor::named(QStringLiteral("brandRed")));
    button->setTitleFont(AppFonts::gothamMediumFontWithSize(17));
    // kButtonHeight is shared by both button kinds, so primary and secondary buttons stand the
    // same 54 points tall.
    button->setFixedHeight(kButtonHeight);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

PBStyledButton* makeSecondaryButton(QWidget* parent)
{
    auto* button = new PBStyledButton(parent);
    button->setCornerRadius(4);
    button->setBorderWidth(1);
    button->setBorderColor(PaletteColor::named(QStringLiteral("brandRed")));
    button->setTitleColor(PaletteColor::named(QStringLiteral("brandRed")));
    // A PaletteColor with no name gives no fill, so only the border and title show.
    button->setBackgroundColor(PaletteColor());
    button->setTitleFont(AppFonts::gothamMediumFontWithSize(17));
    button->setFixedHeight(kButtonHeight);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

LottieAnimationView* addAnimation(QWidget* container, const QString& name)
{
    // The container receives a new zero-margin layout, so it must not already have one; Qt does
    // not install a second layout on a widget.
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* animationView = new LottieAnimationView(container);
    layout->addWidget(animationView);
    // The animation is loaded at once; the caller decides when to play it.
    animationView->setAnimation(LottieAnimation::named(name));
    return animationView;
}

}  // namespace OnboardingStepLayout
