#pragma once

/// While measuring is asked for but no audio arrives (no audio server, the microphone went
/// away), a banner across the top of the key window says so, for as long as it lasts; it goes
/// when audio arrives again. It lets clicks through to the screen below.
/// Main thread only.
namespace NoAudioBanner {

/// Starts following SAudioController::AudioMissingChangedNotification; once at start-up.
void install();

}  // namespace NoAudioBanner
