#include "app/RecordPermissionAuthority.h"

#include "platform/audio/AudioSession.h"

PermissionAuthority::Status RecordPermissionAuthority::status(Kind kind) const
{
    if (kind != Kind::Microphone)
        return Status::Authorized;
    return AudioSession::sharedInstance().recordPermission() == AudioSession::RecordPermission::Granted ? Status::Authorized
                                                                                                         : Status::Denied;
}

void RecordPermissionAuthority::request(Kind kind, std::function<void(Status decision)> answer)
{
    if (kind != Kind::Microphone) {
        answer(Status::Authorized);
        return;
    }
    AudioSession::sharedInstance().requestRecordPermission(
        [answer = std::move(answer)](bool granted) { answer(granted ? Status::Authorized : Status::Denied); });
}
