#pragma once
#include <memory>

#include <QString>

#include "engine/capture/AudioSessionService.h"
#include "profiles/InputProfile.h"

/// What the measuring chain uses of the microphone-profile service: switching profiles off
/// while sound is played back and on again while measuring (the audio session's set-ups switch
/// it through InputProfilesSwitch), and falling back to the default profile when the input in
/// use goes away (the input tracking service). The profiles subsystem implements it in full (profiles,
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

    /// The predefined profile of the default built-in input (DeviceInputsService's
    /// defaultBuiltInInput()); nullptr when there is no built-in input or no such profile.
    virtual std::shared_ptr<InputProfile> defaultConnectedProfile() const = 0;
    /// Makes `profile` the selected one and applies it; `source` tells what chose it for the
    /// analytics event ("on_route_disconnect", "initial", "popup", ...).
    virtual void enableProfile(const std::shared_ptr<InputProfile>& profile, const QString& source) = 0;
};
