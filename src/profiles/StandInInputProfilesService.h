#pragma once
#include "profiles/InputProfilesService.h"

/// The profile service until microphone profiles exist: there is no selected profile, so both
/// states leave the correction at 0 dB and no input preferred; it keeps the switch so callers
/// can read it back. Without profiles there is no default profile to fall back to.
class StandInInputProfilesService final : public InputProfilesService {
public:
    void setIgnoreProfiles(bool ignore) override { ignoreProfiles_ = ignore; }
    bool ignoreProfiles() const override { return ignoreProfiles_; }
    std::shared_ptr<InputProfile> defaultConnectedProfile() const override { return nullptr; }
    void enableProfile(const std::shared_ptr<InputProfile>&, const QString&) override {}

private:
    bool ignoreProfiles_ = false;
};
