#pragma once

// Configures the application's audio session for measuring (recording) or for playing sound
// back. The capture controller applies the recording set-up when it builds its chain; screens
// apply either set-up when they are shown. Each set-up first switches the microphone profiles
// (InputProfileSelection) when start-up registered them. Errors of the session calls are
// logged by the session and each set-up carries on with its next step.
//
// Main thread only.
class AudioSessionService {
public:
    static AudioSessionService& sharedService();

    /// Profiles on; category play-and-record with mix-with-others, Bluetooth and
    /// default-to-speaker (option word 13); mode measurement; preferred I/O buffer 0.005 s;
    /// preferred sample rate 44100 Hz; activates the session.
    void setupSessionForRecording();
    /// Profiles off; deactivates; category playback, mode default, no options; activates.
    void setupSessionForPlayback();
};
