#pragma once
#include <QString>

/// Turns the current level into the caption under the gauge and the too-loud flag.
/// Main thread, once per measuring tick.
class SoundLevelDataProviderProtocol {
public:
    virtual ~SoundLevelDataProviderProtocol() = default;
    virtual QString stringDescriptionForDbValue(int level) const = 0;
    virtual bool isTooLoud(int level) const = 0;
};

/// Owner of the current caption provider. The caption providers and their choice come with the
/// caption feature; until then there is no provider and the caption stays empty.
/// Main thread only.
class SoundLevelDataProvidersManager {
public:
    static SoundLevelDataProvidersManager& shared();

    /// The provider the main screen asks on every tick; none for now.
    SoundLevelDataProviderProtocol* currentDataProvider() const { return nullptr; }
    /// The first-start choice of the caption type, made once when the main screen loads.
    void initiateFirstStartDefaultValue() {}

private:
    SoundLevelDataProvidersManager() = default;
};
