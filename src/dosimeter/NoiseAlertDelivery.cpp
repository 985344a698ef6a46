#include "dosimeter/NoiseAlertDelivery.h"

#include "platform/views/ProcessWide.h"

namespace {

std::shared_ptr<NoiseAlertDelivery>& slot()
{
    static ProcessWide<std::shared_ptr<NoiseAlertDelivery>> delivery;
    return delivery.get();
}

}  // namespace

std::shared_ptr<NoiseAlertDelivery> NoiseAlertDelivery::registered()
{
    return slot();
}

void NoiseAlertDelivery::setRegistered(std::shared_ptr<NoiseAlertDelivery> delivery)
{
    slot() = std::move(delivery);
}
