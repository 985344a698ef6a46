/*
 * Keeps the registered alert delivery in one static ProcessWide slot: registered() returns a copy
 * of the shared pointer, and setRegistered() replaces whatever the slot held.
 */
#include "dosimeter/NoiseAlertDelivery.h"

#include "platform/views/ProcessWide.h"

namespace {

std::shared_ptr<NoiseAlertDelivery>& deliverySlot()
{
    static ProcessWide<std::shared_ptr<NoiseAlertDelivery>> delivery;
    return delivery.get();
}

}  // namespace

std::shared_ptr<NoiseAlertDelivery> NoiseAlertDelivery::registered()
{
    return deliverySlot();
}

void NoiseAlertDelivery::setRegistered(std::shared_ptr<NoiseAlertDelivery> delivery)
{
    deliverySlot() = std::move(delivery);
}
