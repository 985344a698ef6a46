#include "profiles/InputProfilesService.h"

#include "platform/registry/ServiceSlot.h"
#include "profiles/StandInInputProfilesService.h"

InputProfilesService& InputProfilesService::sharedService()
{
    return ServiceSlot<InputProfilesService>::getOr<StandInInputProfilesService>();
}

void InputProfilesService::registerService(std::shared_ptr<InputProfilesService> service)
{
    ServiceSlot<InputProfilesService>::set(std::move(service));
}
