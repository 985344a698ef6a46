#include "shell/RecordPermissionAuthority.h"

#include "shell/MicrophonePermissionAlert.h"
#include "platform/audio/AudioSession.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/ProcessWide.h"

namespace {

/// True from askAgain() until the question has been put.
bool& refusalReopened()
{
    static ProcessWide<bool> reopened(false);
    return reopened.get();
}

}  // namespace

PermissionAuthority::Status RecordPermissionAuthority::status(Kind kind) const
{
    if (kind != Kind::Microphone)
        return Status::Authorized;
    if (!UserDefaults::standard().hasStoredValue(AudioSession::RecordPermissionKey))
        return Status::NotDetermined;
    if (AudioSession::sharedInstance().recordPermission() == AudioSession::RecordPermission::Granted)
        return Status::Authorized;
    return refusalReopened() ? Status::NotDetermined : Status::Denied;
}

void RecordPermissionAuthority::request(Kind kind, std::function<void(Status decision)> answer)
{
    if (kind != Kind::Microphone) {
        answer(Status::Authorized);
        return;
    }
    if (status(kind) == Status::NotDetermined) {
        // The question is put once: a refusal given in it (or the lack of a screen to put it
        // on) leaves the stored refusal as the answer until the user reopens it again.
        refusalReopened() = false;
        MicrophonePermissionAlert::ask([answer = std::move(answer)](bool granted) {
            answer(granted ? Status::Authorized : Status::Denied);
        });
        return;
    }
    AudioSession::sharedInstance().requestRecordPermission(
        [answer = std::move(answer)](bool granted) { answer(granted ? Status::Authorized : Status::Denied); });
}

bool RecordPermissionAuthority::willAsk() const
{
    return refusalReopened() && status(Kind::Microphone) == Status::NotDetermined;
}

void RecordPermissionAuthority::requestRecordPermission(std::function<void(bool granted)> answer)
{
    if (!willAsk()) {
        AudioSession::sharedInstance().requestRecordPermission(std::move(answer));
        return;
    }
    request(Kind::Microphone, [answer = std::move(answer)](Status decision) {
        const bool granted = decision == Status::Authorized;
        MainQueue::async([answer, granted] { answer(granted); });
    });
}

void RecordPermissionAuthority::askAgain()
{
    refusalReopened() = true;
}
