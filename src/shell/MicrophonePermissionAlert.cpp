#include "shell/MicrophonePermissionAlert.h"

#include <QLoggingCategory>

#include "services/Localised.h"
#include "platform/views/ViewControllerLookup.h"
#include "platform/audio/AudioSession.h"
#include "platform/views/AlertController.h"

Q_LOGGING_CATEGORY(lcMicrophonePermission, "sonarium.app.microphonepermission")

namespace MicrophonePermissionAlert {

void ask(std::function<void(bool granted)> answer)
{
    auto decide = [answer](bool granted) {
        AudioSession::sharedInstance().setRecordPermission(granted ? AudioSession::RecordPermission::Granted
                                                                   : AudioSession::RecordPermission::Denied);
        answer(granted);
    };
    ViewController* front = ViewControllerLookup::currentViewController();
    if (!front) {
        // Nowhere to ask: the question stays open and nothing records until it is answered.
        qCWarning(lcMicrophonePermission) << "No screen to ask for the microphone on; access is refused for now";
        answer(false);
        return;
    }
    auto* alert = new AlertController(localised(QStringLiteral("microphone.permission.title")),
                                      localised(QStringLiteral("microphone.permission.message")),
                                      AlertController::Style::Alert);
    alert->addAction({localised(QStringLiteral("microphone.permission.dont_allow")), AlertAction::Style::Cancel,
                      [decide](const AlertAction&) { decide(false); }});
    alert->addAction({localised(QStringLiteral("OK")), AlertAction::Style::Default,
                      [decide](const AlertAction&) { decide(true); }});
    // A screen still arriving takes the question once it has arrived; one that refuses it
    // leaves the question open, like no screen at all.
    QObject::connect(alert, &ViewController::presentationRefused, alert, [alert, answer] {
        qCWarning(lcMicrophonePermission) << "The microphone question could not be shown; access is refused for now";
        alert->deleteLater();
        answer(false);
    });
    front->presentViewController(alert, true);
}

}  // namespace MicrophonePermissionAlert
