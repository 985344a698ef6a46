#pragma once
#include <QString>

class QWidget;

/// The information dialog without title: the app's alert with a message and one localised "OK"
/// button, over the screen in front. It shows only once a screen was submitted (the dosimeter's
/// alert setup and the settings list submit theirs before they may need it).
/// Main thread only.
class InformationDialog {
public:
    InformationDialog() = delete;

    /// Remembers the screen that showDialogWithoutTitileWithMessage() needs to be shown at all.
    static void submitLastKnownController(QWidget* screen);
    /// Shows `message`; nothing when no screen was submitted (or it is gone), and a logged
    /// warning when no screen is in front.
    static void showDialogWithoutTitileWithMessage(const QString& message);
};
