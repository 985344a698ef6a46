#pragma once
#include <QString>

class Label;
class LottieAnimationView;
class PBStyledButton;
class QVBoxLayout;
class QWidget;
class SeparatedView;

/// The look the onboarding steps share, so each screen only places its own parts: a root view
/// in the scheme's background, a column kept clear of the safe area, a large title, a body
/// text, a filled red button and an outlined one. Texts and colours follow the colour scheme.
/// Main thread only.
namespace OnboardingStepLayout {

inline constexpr int kSideMargin = 24;
inline constexpr int kButtonHeight = 54;

/// The root (a SeparatedView, so split slides can use it) in the default background.
SeparatedView* makeRoot();
/// A column filling `parent` inside the key window's safe area, with the side margins.
QVBoxLayout* makeColumn(QWidget* parent);
/// Bold header text, centred, wrapping.
Label* makeTitle(QWidget* parent);
/// Body text, centred, wrapping.
Label* makeBody(QWidget* parent);
/// The main action: white title on brand red, corner radius 4.
PBStyledButton* makePrimaryButton(QWidget* parent);
/// A second action: brand-red title and a thin brand-red border, no fill.
PBStyledButton* makeSecondaryButton(QWidget* parent);
/// An animation view filling `container` (pinned to its four edges) with the animation `name`
/// loaded; the view shows its first frame until played.
LottieAnimationView* addAnimation(QWidget* container, const QString& name);

}  // namespace OnboardingStepLayout
