#include "platform/location/AddressLookup.h"

#include "platform/foundation/MainQueue.h"
#include "platform/registry/ServiceSlot.h"

AddressLookup& AddressLookup::shared()
{
    return ServiceSlot<AddressLookup>::getOr<NoAddressLookup>();
}

void NoAddressLookup::reverseGeocode(double, double, Completion completion)
{
    MainQueue::async([completion = std::move(completion)] { completion(std::nullopt, QString()); });
}
