/*
 * Registers one maker or accessor per engine-side service. Each lambda calls its provider's shared
 * accessor only when invoked, so registering makes nothing; the spectrum container, for one, is
 * built on SpectrumWrapper's first request.
 */
#include "startup/MeasuringStartup.h"

#include "dosimeter/NotificationService.h"
#include "engine/recorder/SpectrumWrapper.h"
#include "spectrumview/snmSpectrum.h"
#include "hearing/snmHealthKitExporter.h"
#include "platform/registry/RegisteredAccessor.h"
#include "profiles/InputProfilesService.h"
#include "records/FileRecorderManager.h"

void MeasuringStartup::registerSharedServices()
{
    SpectrumWrapper::registerSpectrumObject([] { return &snmSpectrum::sharedInstance(); });
    InputProfilesService::registerAsInputProfileSelection();
    RegisteredAccessor<RecordFiles>::set([] { return &FileRecorderManager::sharedRecoder(); });
    RegisteredAccessor<SoundExposureExport>::set([] { return &snmHealthKitExporter::sharedInstance(); });
    NoiseAlertFeed::registerMaker([] { return std::make_shared<NotificationService>(); });
}
