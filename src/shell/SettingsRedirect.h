#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class ViewController;

/// The ways the app sends the user to settings: the alert that offers the application's settings
/// screen, that screen itself (FeatureScreens::kSettings), and the desktop's sound settings.
/// Main thread only.
class SettingsRedirect {
public:
    SettingsRedirect() = delete;

    /// The application's own alert, titled `text`, presented on `viewController`: "Ok" (cancel)
    /// and "Settings", which opens the application's settings screen (openAppSettings()).
    static void sendUserToAppSettingsWithText(const QString& text, ViewController* viewController);
    /// Pushes the settings screen on the innermost navigation stack, or presents it over the
    /// screen in front; logs when there is no settings scene or no screen.
    static void openAppSettings();

    /// A desktop program that shows the sound settings, started with fixed arguments.
    struct SoundSettingsLauncher {
        QString program;
        QStringList arguments;
    };
    /// The programs openSoundSettings() tries, in order: the PulseAudio volume control on its
    /// input-device page (it runs on any desktop with PulseAudio or PipeWire), then GNOME's and
    /// KDE Plasma's settings on their sound pages.
    static const QList<SoundSettingsLauncher>& soundSettingsLaunchers();
    /// Opens the desktop's sound settings, where the input device is chosen, unmuted and
    /// levelled: starts the first of soundSettingsLaunchers() found on PATH, detached. Linux
    /// desktops share no address for this, hence the list. When none starts, logs a note and
    /// opens the application's settings screen instead.
    static void openSoundSettings();
};
