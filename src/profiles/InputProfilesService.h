#pragma once
#include <memory>

#include "engine/capture/AudioSessionService.h"

/// What the measuring chain uses of the microphone-profile service: switching profiles off
/// while sound is played back and on again while measuring (the audio session's set-ups switch
/// it through InputProfilesSwitch). The profiles subsystem implements it in full (profiles,
/// their store, their screens); until then the stand-in of StandInInputProfilesService.h serves.
/// Main thread only.
class InputProfilesService : public InputProfilesSwitch {
public:
    /// The registered service; the stand-in when start-up registered none.
    static InputProfilesService& sharedService();
    static void registerService(std::shared_ptr<InputProfilesService> service);

    /// true: a flat all-zero calibration curve applies and no input is preferred (playback);
    /// false: the selected profile applies again (recording).
    void setIgnoreProfiles(bool ignore) override = 0;
    /// true while profiles are switched off.
    virtual bool ignoreProfiles() const = 0;
};
