/*
 * Serves the health-export permission: shared() answers the implementation given to setShared(),
 * or else a fallback that grants every request by passing true to its completion through
 * MainQueue::async.
 */
#include "services/HealthExportPermission.h"

#include "platform/foundation/MainQueue.h"
#include "platform/registry/ServiceSlot.h"

namespace {

class LocalHealthStorePermission : public HealthExportPermission {
public:
    void requestdbaValuePermissions(std::function<void(bool)> completion) override
    {
        MainQueue::async([completion] { completion(true); });
    }
};

}  // namespace

HealthExportPermission& HealthExportPermission::shared()
{
    return ServiceSlot<HealthExportPermission>::getOr<LocalHealthStorePermission>();
}

void HealthExportPermission::setShared(std::shared_ptr<HealthExportPermission> permission)
{
    ServiceSlot<HealthExportPermission>::set(std::move(permission));
}
