#pragma once

/// Connecting to the audio server ahead of the audio session's first activation
/// (AudioSession::setActive), which then never waits for the server on the main thread.
namespace AudioConnectionWarmUp {
/// Starts connecting the shared session without waiting. Start-up calls it before the first
/// frame; the first activation then leaves the attempt running instead of waiting for it. A
/// second call, or one after the session connected, changes nothing. Main thread.
void begin();
}  // namespace AudioConnectionWarmUp
