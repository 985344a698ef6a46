#pragma once
#include <QDateTime>

/// Where the measurement controller sends A-weighted levels for the health store's
/// environmental sound exposure samples. snmHealthKitExporter implements it; start-up registers
/// it with RegisteredAccessor<SoundExposureExport>. With none registered the levels are not
/// exported. Main thread only.
class SoundExposureExport {
public:
    virtual ~SoundExposureExport() = default;

    /// Hands one A-weighted level (0..130 dBA) measured at `date` to the health store.
    virtual void exportdBAValue(int level, const QDateTime& date) = 0;
};
