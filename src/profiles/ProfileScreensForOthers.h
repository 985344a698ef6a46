#pragma once
#include "shell/InputProfileScreens.h"

/// The profiles feature's answers to the main screen, the analyser and the settings screen:
/// the default and new-input offers, the profiles list and the current-input plank.
/// ProfilesScenes::registerScenes() registers the shared one. Main thread only.
class ProfileScreensForOthers : public InputProfileScreens {
public:
    static ProfileScreensForOthers& shared();

    void initiateDefaultProfile() override;
    void observeNewInputs(ViewController* screen) override;
    void openInputsView(ViewController* from, const QString& source) override;
    CurrentInputPlank* makeInputPlank(QWidget* parent, const PaletteColor& background, std::function<void()> tapped) override;
};
