/*
 * Answers permission questions for each kind of access. Only the microphone can be anything but
 * Authorized: it reads NotDetermined until a record decision is stored in the standard user
 * defaults, and after that it follows the audio session's record permission. A request for an
 * undetermined microphone goes to MicrophonePermissionAlert. Any other microphone request goes to
 * the audio session. Both paths turn the boolean answer into Authorized or Denied.
 */
#include "app/RecordPermissionAuthority.h"

#include "app/MicrophonePermissionAlert.h"
#include "platform/audio/AudioSession.h"
#include "platform/foundation/UserDefaults.h"

PermissionAuthority::Status RecordPermissionAuthority::status(Kind kind) const
{
    if (kind != Kind::Microphone)
        return Status::Authorized;
    // Whether a decision exists is judged by the stored key alone, not by the audio session's own
    // answer.
    if (!UserDefaults::standard().hasStoredValue(AudioSession::RecordPermissionKey))
        return Status::NotDetermined;
    return AudioSession::sharedInstance().recordPermission() == AudioSession::RecordPermission::Granted ? Status::Authorized
                                                                                                         : Status::Denied;
}

void RecordPermissionAuthority::request(Kind kind, std::function<void(Status decision)> answer)
{
    if (kind != Kind::Microphone) {
        answer(Status::Authorized);
        return;
    }
    // Only the first question goes to our alert; once an answer is stored, the request is passed
    // to the audio session.
    if (status(kind) == Status::NotDetermined) {
        // `answer` is moved into the callback, so the early return is needed: it must not be used
        // again here.
        MicrophonePermissionAlert::ask([answer = std::move(answer)](bool granted) {
            answer(granted ? Status::Authorized : Status::Denied);
        });
        return;
    }
    AudioSession::sharedInstance().requestRecordPermission(
        [answer = std::move(answer)](bool granted) { answer(granted ? Status::Authorized : Status::Denied); });
}
