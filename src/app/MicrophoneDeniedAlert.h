#pragma once

/// Presents the measurement controller's microphone-refused alert (its title and message, "OK"
/// to close it and "Settings" to open the application's settings page) over the screen in front.
/// Main thread only.
namespace MicrophoneDeniedAlert {

/// Starts listening for snmRecorder::PermissionDeniedAlertNotification; once at start-up.
void install();

}  // namespace MicrophoneDeniedAlert
