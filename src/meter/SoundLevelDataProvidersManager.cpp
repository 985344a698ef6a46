#include "meter/SoundLevelDataProvidersManager.h"

SoundLevelDataProvidersManager& SoundLevelDataProvidersManager::shared()
{
    static SoundLevelDataProvidersManager manager;  // holds no state yet
    return manager;
}
