#pragma once
#include <memory>

#include "engine/services/SoundExposureExport.h"

/// Writer of environmental sound exposure samples (whole dBA SPL) to the health store. The
/// hearing-test subsystem builds the real exporter over the local health store (windowed
/// averaging, failed saves switching "SAVE_TO_HEALTH_APP_KEY" off); until then start-up
/// registers the stand-in of StandInHealthKitExporter.h.
/// Main thread only.
class snmHealthKitExporter : public SoundExposureExport {
public:
    /// The registered exporter; the stand-in when start-up registered none.
    static snmHealthKitExporter& sharedInstance();
    static void registerExporter(std::shared_ptr<snmHealthKitExporter> exporter);
};
