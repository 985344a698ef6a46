#pragma once
#include <QString>

#include <functional>

#include "ui/PaletteColor.h"


class QWidget;
class ViewController;

/// The plank that names the input in use and its microphone profile.
class CurrentInputPlank {
public:
    virtual ~CurrentInputPlank() = default;
    virtual QWidget* plankView() = 0;
    /// While suppressed the plank stays hidden (a mode with no room for it); lifting it shows
    /// the plank again once it names an input.
    virtual void setSuppressed(bool suppressed) = 0;
};

/// What the main screen, the analyser and the settings screen ask of the microphone-profiles
/// feature. It implements it and registers it with RegisteredAccessor<InputProfileScreens> at
/// start-up; with none registered no profile is offered or shown. Main thread only.
class InputProfileScreens {
public:
    virtual ~InputProfileScreens() = default;
    /// Applies the default profile of the input in use when the user has chosen none.
    virtual void initiateDefaultProfile() = 0;
    /// Offers a profile for each newly connected input over `screen`.
    virtual void observeNewInputs(ViewController* screen) = 0;
    /// Opens the profiles list on `from`'s navigation stack; `source` names the opener.
    virtual void openInputsView(ViewController* from, const QString& source) = 0;
    /// A new plank for the input in use, a child of `parent` (which owns it), filled with
    /// `background`; a tap on it calls `tapped`.
    virtual CurrentInputPlank* makeInputPlank(QWidget* parent, const PaletteColor& background, std::function<void()> tapped) = 0;
};
