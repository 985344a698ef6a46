#pragma once
#include "services/PermissionAuthority.h"
#include "engine/recorder/RecordPermissionQuestion.h"

/// The desktop's permission answers: the microphone follows the audio session's stored record
/// decision (AudioSession::recordPermission) and is undetermined while none is stored, or while
/// a stored refusal has been reopened (askAgain()); asking then shows our own question
/// (MicrophonePermissionAlert), which stores the answer. The camera and the photo library are
/// the user's own devices and always authorised. Start-up registers one instance both as the
/// permission authority and as the measurement controller's record-permission question: a start
/// of measuring after askAgain() puts the same question onboarding does, and any other start
/// follows the audio session's stored decision. Main thread.
class RecordPermissionAuthority : public PermissionAuthority, public RecordPermissionQuestion {
public:
    Status status(Kind kind) const override;
    void request(Kind kind, std::function<void(Status decision)> answer) override;

    /// True while a stored refusal is reopened (askAgain()) and the question not yet put.
    bool willAsk() const override;
    /// Puts the question when willAsk(), else answers the audio session's stored decision;
    /// either way on the main queue, never inline.
    void requestRecordPermission(std::function<void(bool granted)> answer) override;

    /// The user wants to be asked again: the stored refusal stays stored (nothing may record),
    /// but the next request for the microphone in this process puts the question again, whose
    /// answer is stored. Nothing changes for a stored grant.
    static void askAgain();
};
