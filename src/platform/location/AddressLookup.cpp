/*
 * Returns the lookup held in its service slot, else an OnlineAddressLookup.
 */
#include "platform/location/AddressLookup.h"

#include "platform/location/OnlineAddressLookup.h"
#include "platform/registry/ServiceSlot.h"

AddressLookup& AddressLookup::shared()
{
    return ServiceSlot<AddressLookup>::getOr<OnlineAddressLookup>();
}
