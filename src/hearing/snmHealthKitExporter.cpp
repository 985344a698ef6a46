#include "hearing/snmHealthKitExporter.h"

#include "hearing/StandInHealthKitExporter.h"
#include "platform/registry/ServiceSlot.h"

snmHealthKitExporter& snmHealthKitExporter::sharedInstance()
{
    return ServiceSlot<snmHealthKitExporter>::getOr<StandInHealthKitExporter>();
}
