#pragma once
#include <functional>

/// The question the desktop asks before the application may record from the microphone: an
/// alert over the screen in front with "Don't Allow" and "OK", as a phone shows its own prompt.
/// The answer is stored as the audio session's record decision before `answer` runs, so it is
/// asked once per installation. Main thread only.
namespace MicrophonePermissionAlert {

void ask(std::function<void(bool granted)> answer);

}  // namespace MicrophonePermissionAlert
