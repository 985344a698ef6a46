#pragma once

/// Connecting to the audio server ahead of the audio session's first activation
/// (AudioSession::setActive), which otherwise waits for the server's answer on the main thread:
/// up to its bound when the server hangs.
namespace AudioConnectionWarmUp {
/// Starts connecting the shared session without waiting. Start-up calls it before the first
/// frame; the first activation then waits only for what is left of its bound, counted from
/// this call. A second call, or one after the session connected, changes nothing. Main thread.
void begin();
}  // namespace AudioConnectionWarmUp
