#pragma once
#include <QString>

#include <optional>

/// What the measuring engine needs of the microphone profiles: the audio session's set-ups
/// switch them off while sound is played back and on again while measuring, and the input
/// tracking service falls back to the default profile when the input in use goes away.
/// InputProfilesService implements it; start-up registers it with
/// RegisteredAccessor<InputProfileSelection>. With none registered, profiles are never switched
/// off and there is no default profile. Main thread only.
class InputProfileSelection {
public:
    virtual ~InputProfileSelection() = default;

    /// true: a flat all-zero calibration curve applies and no input is preferred (playback);
    /// false: the selected profile applies again (recording).
    virtual void setIgnoreProfiles(bool ignore) = 0;
    /// true while profiles are switched off.
    virtual bool ignoreProfiles() const = 0;
    /// Selects and applies the predefined profile of the default built-in input; `source` tells
    /// what chose it for the analytics event. false when there is no such profile: then the
    /// correction of the profile applied so far is removed (no curve, no main gain), as it
    /// belongs to an input that is not measured any more.
    virtual bool enableDefaultConnectedProfile(const QString& source) = 0;
    /// The main gain (dB) of the profile applied last, which the spectrum adds to every level;
    /// while there is one, a start of measuring adds no stored calibration coefficient to dB-A.
    /// None when that profile has none (or none is applied).
    virtual std::optional<int> appliedMainGain() const { return std::nullopt; }
};
