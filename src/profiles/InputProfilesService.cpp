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

bool InputProfilesService::enableDefaultConnectedProfile(const QString& source)
{
    const std::shared_ptr<InputProfile> profile = defaultConnectedProfile();
    if (!profile)
        return false;
    enableProfile(profile, source);
    return true;
}
