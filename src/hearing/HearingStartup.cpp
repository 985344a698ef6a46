#include "hearing/HearingStartup.h"

#include "hearing/HearingTestArchiveClasses.h"
#include "hearing/snmHealthKitPermissionService.h"
#include "hearing/screens/results/HearingResultScenes.h"

void HearingStartup::registerComponents()
{
    HearingTestArchiveClasses::registerAll();
    HealthExportPermission::setShared(std::make_shared<snmHealthKitPermissionService>());
    HearingResultScenes::registerScenes();
}
