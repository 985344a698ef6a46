#pragma once
#include <memory>

#include "meter/captions/SoundLevelDataProviderProtocol.h"

class SoundTypeSoundLevelDataProvider;

/// Owner of the caption provider the main screen asks on every tick, and of the stored choice
/// of caption kind ("sound_level_type", SoundLevelType values 0..3).
///
/// Start-up: a stored 0..3 is used; anything else (a fresh installation, a bad value) stores 0
/// and runs this time with the all-safe caption (1). The sound-type provider is made once and
/// reused for every switch to it, so its last label survives a switch away and back.
/// Main thread only.
class SoundLevelDataProvidersManager {
public:
    static constexpr auto levelTypeUserDefaultsKey = "sound_level_type";
    static constexpr auto detectionSetUserDefaultsKey = "sound_level_type_detection_set";

    static SoundLevelDataProvidersManager& shared();

    SoundLevelDataProviderProtocol* currentDataProvider() const { return currentDataProvider_.get(); }
    int currentDataProviderType() const { return currentDataProviderType_; }
    SoundTypeSoundLevelDataProvider& soundTypeDetectionProvider() const { return *soundTypeDetectionProvider_; }

    /// Once per installation, when sound-type detection can run and its remote switch is on:
    /// makes it the caption ("sound_level_type" 3, "sound_level_type_detection_set" YES). A
    /// later choice of the user is never overridden.
    void initiateFirstStartDefaultValue();
    /// The user's choice from the caption list: reports it, stores it and installs its provider.
    void setSoundLevelType(int type);
    /// Installs the provider of `type` (a new one for 0..2, the sound-type provider for 3).
    void applyDataProviderForType(int type);

    /// Whether sound-type detection can be offered: a classifier is available and the remote
    /// switch "soundTypeDetectionEnabled" is on.
    static bool soundTypeDetectionOffered();

private:
    SoundLevelDataProvidersManager();

    std::shared_ptr<SoundLevelDataProviderProtocol> currentDataProvider_;
    std::shared_ptr<SoundTypeSoundLevelDataProvider> soundTypeDetectionProvider_;
    int currentDataProviderType_ = SoundLevelType::allSafeLevel;
};
