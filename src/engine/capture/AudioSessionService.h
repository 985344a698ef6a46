#pragma once

// What the audio-session set-ups need of the microphone-profile service: InputProfilesService
// implements it and start-up registers it with AudioSessionService::setInputProfiles().
class InputProfilesSwitch {
public:
    virtual ~InputProfilesSwitch() = default;
    /// True applies a flat calibration and clears the preferred input; false applies the
    /// selected profile again. Main thread.
    virtual void setIgnoreProfiles(bool ignore) = 0;
};

// Configures the application's audio session for measuring (recording) or for playing sound
// back. The capture controller applies the recording set-up when it builds its chain; screens
// apply either set-up when they are shown. Errors of the session calls are logged by the
// session and each set-up carries on with its next step.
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

    /// The profile service the set-ups switch (none until start-up registers one). The
    /// service must outlive its registration; pass nullptr to unregister.
    void setInputProfiles(InputProfilesSwitch* profiles) { profiles_ = profiles; }

private:
    InputProfilesSwitch* profiles_ = nullptr;
};
