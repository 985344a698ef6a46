/*
 * Registers the hearing test's pieces in order. Archive decoders come first, then the
 * health-export permission service, then the flow and result scenes. Last is the accessor that
 * answers HearingTestStatus with the shared status service.
 */
#include "hearing/HearingStartup.h"

#include "hearing/HearingTestStatusService.h"
#include "platform/registry/RegisteredAccessor.h"
#include "hearing/HearingTestArchiveClasses.h"
#include "hearing/screens/flow/HearTestFlowScenes.h"
#include "hearing/screens/results/HearingResultScenes.h"
#include "hearing/snmHealthKitPermissionService.h"

void HearingStartup::registerComponents()
{
    HearingTestArchiveClasses::registerAll();
    HealthExportPermission::setShared(std::make_shared<snmHealthKitPermissionService>());
    HearTestFlowScenes::registerScenes();
    HearingResultScenes::registerScenes();
    RegisteredAccessor<HearingTestStatus>::set([] { return &HearingTestStatusService::shared(); });
}
