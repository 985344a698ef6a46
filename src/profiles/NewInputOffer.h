#pragma once
#include "platform/foundation/NotificationCenter.h"

class ViewController;

/// What a screen does for microphone profiles when it loads and when an external microphone
/// is connected (the main screen uses both, the analyser the first).
/// Main thread only.
namespace NewInputOffer {

/// Seconds before the default profile is applied, and before the new-input popup shows.
inline constexpr int kDefaultProfileDelayMs = 2000;
inline constexpr int kPopupDelayMs = 3000;
/// How long the popup waits for its screen to take it (sliding in, or showing another question).
inline constexpr int kOfferPatienceMs = 60000;

/// When the microphone-profile feature is on: 2 s later, unless a profile was already applied in
/// this run or an external microphone is connected (which is then offered), applies the
/// built-in microphone's factory profile ("initial").
void initiateDefaultProfile();

/// Makes `screen` offer every new external input (newInputDeviceDetected) while it exists.
void observeNewInputs(ViewController* screen);

/// Handler of "DeviceInputsService.NewExternalInput": unless profiles are ignored, offers the
/// input under "externalInput" once. An input answered before gets its remembered answer
/// (InputOfferAnswers) applied on its own; otherwise builds the popup
/// ("popup.microphone_detected"): add a profile (not for AirPods), use the built-in
/// microphone's profile (without a built-in microphone the correction in use stays, and
/// "popup.no_built_in_microphone" says so), and enable the matching profile(s); `screen` presents it 3 s later
/// unless the input has gone by then. The answer is remembered.
void newInputDeviceDetected(ViewController* screen, const Notification& notification);

}  // namespace NewInputOffer
