#include "hearing/snmHealthKitExporter.h"

#include "hearing/StandInHealthKitExporter.h"
#include "platform/registry/ServiceSlot.h"

snmHealthKitExporter& snmHealthKitExporter::sharedInstance()
{
    return ServiceSlot<snmHealthKitExporter>::getOr<StandInHealthKitExporter>();
}

void snmHealthKitExporter::registerExporter(std::shared_ptr<snmHealthKitExporter> exporter)
{
    ServiceSlot<snmHealthKitExporter>::set(std::move(exporter));
}
