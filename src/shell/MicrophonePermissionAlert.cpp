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
    front->presentViewController(alert, true);
}

}  // namespace MicrophonePermissionAlert
