#pragma once

/// Presents the measurement controller's microphone-refused alert over the screen in front: its
/// title and message, "OK" to close it, and "Settings", which reopens the stored refusal (it
/// stays stored, and the next start of measuring puts the microphone question again:
/// RecordPermissionAuthority::askAgain()) and opens the desktop's sound settings
/// (SettingsRedirect::openSoundSettings()).
/// Main thread only.
namespace MicrophoneDeniedAlert {

/// Starts listening for snmRecorder::PermissionDeniedAlertNotification; once at start-up.
void install();

}  // namespace MicrophoneDeniedAlert
