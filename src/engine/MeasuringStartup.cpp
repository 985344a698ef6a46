#include "engine/MeasuringStartup.h"

#include "engine/capture/AudioSessionService.h"
#include "engine/recorder/SpectrumWrapper.h"
#include "engine/spectrum/snmSpectrum.h"
#include "platform/foundation/SharedInstances.h"
#include "profiles/InputProfilesService.h"

void MeasuringStartup::registerSharedServices()
{
    SpectrumWrapper::registerSpectrumObject([] { return &snmSpectrum::sharedInstance(); });
    AudioSessionService::sharedService().setInputProfiles(&InputProfilesService::sharedService());
    // The profile service is a shared instance too: the session must not keep it past a reset.
    SharedInstances::registerReset([] { AudioSessionService::sharedService().setInputProfiles(nullptr); });
}
