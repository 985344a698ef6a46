#pragma once

/// Presents the measurement controller's microphone-refused alert over the screen in front: its
/// title and message, "OK" to close it, and "Settings", which withdraws the stored refusal (the
/// next start of measuring asks again) and opens the desktop's sound settings
/// (Utils::openSoundSettings()).
/// Main thread only.
namespace MicrophoneDeniedAlert {

/// Starts listening for snmRecorder::PermissionDeniedAlertNotification; once at start-up.
void install();

}  // namespace MicrophoneDeniedAlert
