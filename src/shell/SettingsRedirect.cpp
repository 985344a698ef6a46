/*
 * Sends the user to settings in three ways: an alert whose "Settings" button opens the app's
 * settings screen, that screen opened directly, and the desktop's sound settings started as an
 * outside program. Both the alert's button and the failure path of openSoundSettings end in
 * openAppSettings. That method places the screen on whatever navigation is in front.
 */
#include "shell/SettingsRedirect.h"

#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>

#include "platform/views/AlertController.h"
#include "platform/views/NavigationController.h"
#include "platform/views/ViewControllerLookup.h"
#include "shell/FeatureScreens.h"

namespace {
Q_LOGGING_CATEGORY(lcSettingsRedirect, "sonarium.app.settingsRedirect")
}  // namespace

void SettingsRedirect::sendUserToAppSettingsWithText(const QString& text, ViewController* viewController)
{
    // With no screen to present on, the text is only logged and the user sees nothing.
    if (!viewController) {
        qCWarning(lcSettingsRedirect) << "no screen to show the settings alert on:" << text;
        return;
    }
    auto* alert = new AlertController(text, QString(), AlertController::Style::Alert);
    // The cancel action has no handler; only "Settings" does anything beyond closing the alert.
    alert->addAction({QStringLiteral("Ok"), AlertAction::Style::Cancel, {}});
    alert->addAction({QStringLiteral("Settings"), AlertAction::Style::Default, [](const AlertAction&) { openAppSettings(); }});
    viewController->presentViewController(alert, true);
}

void SettingsRedirect::openAppSettings()
{
    ViewController* screen = FeatureScreens::instantiate(FeatureScreens::kSettings);
    if (!screen)
        return;  // logged by the table
    // Pushing onto the innermost navigation stack comes first, and presenting over the front
    // screen is the fallback. With neither, the new screen is deleted, since nothing took it.
    if (NavigationController* stack = ViewControllerLookup::topNavigationController()) {
        stack->pushViewController(screen, true);
    } else if (ViewController* front = ViewControllerLookup::currentViewController()) {
        front->presentViewController(screen, true);
    } else {
        qCWarning(lcSettingsRedirect) << "no screen to open the settings from";
        delete screen;
    }
}

const QList<SettingsRedirect::SoundSettingsLauncher>& SettingsRedirect::soundSettingsLaunchers()
{
    static const QList<SoundSettingsLauncher> known = {
        {QStringLiteral("pavucontrol"), {QStringLiteral("--tab=4")}},
        {QStringLiteral("gnome-control-center"), {QStringLiteral("sound")}},
        {QStringLiteral("systemsettings"), {QStringLiteral("kcm_pulseaudio")}},
        {QStringLiteral("systemsettings5"), {QStringLiteral("kcm_pulseaudio")}},
    };
    return known;
}

void SettingsRedirect::openSoundSettings()
{
    // Collects every program name, whether found or not, for the closing log line.
    QStringList tried;
    for (const SoundSettingsLauncher& launcher : soundSettingsLaunchers()) {
        tried.append(launcher.program);
        const QString executable = QStandardPaths::findExecutable(launcher.program);
        if (executable.isEmpty())
            continue;
        // A program found on PATH that fails to start is logged, and the next one is tried.
        if (QProcess::startDetached(executable, launcher.arguments)) {
            qCInfo(lcSettingsRedirect).noquote() << "opened the sound settings with" << executable;
            return;
        }
        qCWarning(lcSettingsRedirect).noquote() << executable << "did not start";
    }
    qCWarning(lcSettingsRedirect).noquote() << "no sound-settings program could be started (tried"
                                            << tried.join(QStringLiteral(", ")) << "); opening the application's settings instead";
    openAppSettings();
}
