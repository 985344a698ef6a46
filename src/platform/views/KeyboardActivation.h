#pragma once
#include <functional>

class QAbstractButton;
class QAbstractSlider;
class QWidget;

/// Makes a control usable from the keyboard alone: Tab reaches it, Space, Enter and Return
/// activate it, and while it has the keyboard focus a ring around it shows where the focus is.
/// The ring is drawn in two tones (a light band inside a dark one) so it stands out on the
/// light and the dark scheme and on red buttons alike. The window's Tab order decides which of
/// these controls Tab reaches, and its Esc closes what is marked here. Main thread only.
namespace KeyboardActivation {

/// For a control that reacts to the mouse only (a card, a row): `activate` runs on Space,
/// Enter or Return while it has the focus.
void install(QWidget* control, std::function<void()> activate);
/// For a button: Enter and Return click it as Space does, and the focus ring shows.
void installOnButton(QAbstractButton* button);
/// For a control that takes the focus on its own (a scroll area, a text view): its ring shows
/// while it has the keyboard focus (from now on, when the focus is already there and no click
/// brought it), and its keys stay its own.
void showRingOnFocus(QWidget* control);
/// For a slider: Tab reaches it, the ring shows, and the arrow keys (Page Up/Down, Home, End)
/// move it as they do any slider, telling its sliderMoved() listeners as a drag does.
void installOnSlider(QAbstractSlider* slider);
/// installOnButton() on every button inside `root` that can take the focus.
void installOnButtonsIn(QWidget* root);
/// Tab reaches the controls inside `area` after every other control of the screen (the tab
/// bar), whatever their place on it. Otherwise Tab goes in reading order: row by row from the
/// top, left to right within a row.
void placeLastInTabOrder(QWidget* area);
/// While `panel` is shown (a panel over its screen, such as an editor), Tab and Esc stay inside
/// it: the controls around it are not reached, and Esc runs the closes marked inside it.
void keepKeyboardInside(QWidget* panel);
/// The part of `front` the keyboard works in: the shown panel marked with keepKeyboardInside()
/// inside it (the one marked last, when several are shown), else `front` itself.
QWidget* keyboardAreaIn(QWidget* front);
/// Whether `control` lies in an area placed last inside `area`.
bool isPlacedLastInTabOrder(const QWidget* control, const QWidget* area);
/// Whether the focus ring of `control` is showing (tests, grabs).
bool isFocusRingShown(const QWidget* control);

/// Esc runs `close` while `control` is shown in the part of the window the user works in (the
/// top-most presentation, else the root screen) and no control marked later is shown there too:
/// a list opened over a screen closes before the screen goes back. A second call on the same
/// control replaces the first.
void closeOnEscape(QWidget* control, std::function<void()> close);
/// Esc clicks `closeButton` (a close, back, done or cancel button), as above.
void closeOnEscape(QAbstractButton* closeButton);
/// Runs what Esc does for the control inside `area` marked last among those shown;
/// answers false when there is none.
bool closeTopmostIn(QWidget* area);

}  // namespace KeyboardActivation
