#pragma once
#include <QString>

class Button;
class Label;
class PBStyledButton;
class QWidget;

/// The look the hearing-test screens share: wrapping texts that are as high as their text, the
/// filled main button and the outlined option buttons. Colours follow the colour scheme.
/// Main thread only.
namespace HTScreenLayout {

inline constexpr int kSideMargin = 24;
inline constexpr int kButtonHeight = 54;
/// Colour of the option buttons' titles (on the light scheme a darker grey that stays readable).
inline constexpr unsigned kOptionTitleColor = 0xBABAC3;
inline constexpr unsigned kOptionTitleColorLight = 0x5B5D6C;
unsigned optionTitleColor();

/// A label that wraps and asks for the height of its text at the width it gets.
Label* makeWrappingLabel(QWidget* parent);
/// The screen's title (bold header colour, left aligned).
Label* makeTitle(QWidget* parent);
/// Body text (book face, body colour, left aligned, line spacing set by the caller).
Label* makeBody(QWidget* parent);
/// The main action: white title on brand red, corner radius 4.
PBStyledButton* makePrimaryButton(QWidget* parent);
/// A choice among several: light-grey title on the accent background with a thin border.
PBStyledButton* makeOptionButton(QWidget* parent);
/// A navigation-bar button showing the template image `imageName` in the header colour.
Button* makeBarButton(const QString& imageName);
/// The font of option buttons: 16 pt, 14 pt on a screen 568 points high.
double optionButtonFontSize();

}  // namespace HTScreenLayout
