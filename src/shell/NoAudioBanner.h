#pragma once

/// While measuring is asked for but no audio arrives (no audio server, the microphone went
/// away), a banner says so, for as long as it lasts; it goes when audio arrives again. It lets
/// clicks through to the screen below.
///
/// Where: in the key window's status-bar strip, just above the safe area, so it never covers
/// a screen's title; a window with no such strip (a phone turned to landscape) has it along
/// the bottom edge instead.
/// When: only once audio has stayed missing for kShowDelayMs, so a capture that restarts
/// (a tab change, a route change) does not flash it; it hides at once when audio arrives.
/// Main thread only.
namespace NoAudioBanner {

/// How long audio must stay missing before the banner shows, in ms.
inline constexpr int kShowDelayMs = 2000;
/// The Qt object name of the banner label, a direct child of the key window.
inline constexpr auto kObjectName = "noAudioBanner";

/// Starts following SAudioController::AudioMissingChangedNotification; once at start-up.
void install();

}  // namespace NoAudioBanner
