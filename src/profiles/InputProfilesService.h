#pragma once
#include <memory>

#include <QString>

#include "engine/services/InputProfileSelection.h"
#include "profiles/InputProfile.h"

/// The microphone-profile service; the measuring engine reaches it as InputProfileSelection.
/// The profiles subsystem implements it in full (profiles, their store, their screens); until
/// then the stand-in of StandInInputProfilesService.h serves.
/// Main thread only.
class InputProfilesService : public InputProfileSelection {
public:
    /// The registered service; the stand-in when start-up registered none.
    static InputProfilesService& sharedService();
    static void registerService(std::shared_ptr<InputProfilesService> service);

    /// enableProfile(defaultConnectedProfile(), source) when there is a default profile.
    bool enableDefaultConnectedProfile(const QString& source) final;

    /// The predefined profile of the default built-in input (DeviceInputsService's
    /// defaultBuiltInInput()); nullptr when there is no built-in input or no such profile.
    virtual std::shared_ptr<InputProfile> defaultConnectedProfile() const = 0;
    /// Makes `profile` the selected one and applies it; `source` tells what chose it for the
    /// analytics event ("on_route_disconnect", "initial", "popup", ...).
    virtual void enableProfile(const std::shared_ptr<InputProfile>& profile, const QString& source) = 0;
};
