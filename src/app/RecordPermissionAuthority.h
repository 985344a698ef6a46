#pragma once
#include "app/PermissionAuthority.h"

/// The desktop's permission answers: the microphone follows the audio session's stored record
/// decision (AudioSession::recordPermission) and is undetermined while none is stored; asking
/// then shows our own question (MicrophonePermissionAlert), which stores the answer. The camera
/// and the photo library are the user's own devices and always authorised. Registered at
/// start-up. Main thread.
class RecordPermissionAuthority : public PermissionAuthority {
public:
    Status status(Kind kind) const override;
    void request(Kind kind, std::function<void(Status decision)> answer) override;
};
