#include "shell/MicrophoneDeniedAlert.h"

#include <QLoggingCategory>

#include "shell/RecordPermissionAuthority.h"
#include "shell/SettingsRedirect.h"
#include "platform/views/ViewControllerLookup.h"
#include "engine/recorder/snmRecorder.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/views/AlertController.h"

Q_LOGGING_CATEGORY(lcMicrophoneDeniedAlert, "sonarium.app.permissions")

namespace MicrophoneDeniedAlert {
namespace {

/// The refusal is this application's own stored answer, which no settings page shows. It stays
/// stored, so nothing records, but the next start of measuring puts the microphone question
/// again and only "Allow" there lets it record; the desktop's sound settings open for the input
/// device itself.
void allowAgainInSettings()
{
    RecordPermissionAuthority::askAgain();
    qCInfo(lcMicrophoneDeniedAlert) << "The microphone stays refused; the next start asks again";
    SettingsRedirect::openSoundSettings();
}

void present(const QVariantMap& texts)
{
    ViewController* front = ViewControllerLookup::currentViewController();
    const QString title = texts.value(QStringLiteral("title")).toString();
    if (!front) {
        qCWarning(lcMicrophoneDeniedAlert).noquote() << "No screen to show the alert on:" << title;
        return;
    }
    auto* alert = new AlertController(title, texts.value(QStringLiteral("message")).toString(), AlertController::Style::Alert);
    alert->addAction({texts.value(QStringLiteral("okTitle")).toString(), AlertAction::Style::Cancel, {}});
    alert->addAction({texts.value(QStringLiteral("settingsTitle")).toString(), AlertAction::Style::Default,
                      [](const AlertAction&) { allowAgainInSettings(); }});
    front->presentViewController(alert, true);
}

}  // namespace

void install()
{
    NotificationCenter::defaultCenter().addObserver(
        nullptr, snmRecorder::PermissionDeniedAlertNotification,
        [](const Notification& notification) { present(notification.userInfo); }, NotificationCenter::Delivery::MainQueue);
}

}  // namespace MicrophoneDeniedAlert
