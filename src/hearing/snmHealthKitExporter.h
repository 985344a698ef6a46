#pragma once
#include "engine/services/SoundExposureExport.h"

/// Writer of environmental sound exposure samples (whole dBA SPL) to the health store. The
/// hearing-test subsystem builds the real exporter over the local health store (windowed
/// averaging, failed saves switching "SAVE_TO_HEALTH_APP_KEY" off) and registers it; until then
/// the stand-in of StandInHealthKitExporter.h serves.
/// Main thread only.
class snmHealthKitExporter : public SoundExposureExport {
public:
    /// The exporter in service: the stand-in until the hearing-test subsystem registers its own.
    static snmHealthKitExporter& sharedInstance();
};
