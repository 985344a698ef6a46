#include "dosimeter/NotificationService.h"

void NotificationService::storeDBValue(int /*level*/, float /*intervalSeconds*/)
{
    // No noise alert is configured yet, so there is no time over a limit to accumulate.
}
