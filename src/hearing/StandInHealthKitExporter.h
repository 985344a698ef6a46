#pragma once
#include "hearing/snmHealthKitExporter.h"

/// The exporter until the local health store exists: it logs each level it is given at debug
/// level and saves nothing.
class StandInHealthKitExporter final : public snmHealthKitExporter {
public:
    void exportdBAValue(int level, const QDateTime& date) override;
};
