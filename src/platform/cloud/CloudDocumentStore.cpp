/*
 * The shared store is looked up in the CloudDocumentStore service slot, with
 * SqliteCloudDocumentStore named as the alternative. setSharedForTesting() puts another store
 * there.
 */
#include "platform/cloud/CloudDocumentStore.h"

#include "platform/cloud/SqliteCloudDocumentStore.h"
#include "platform/registry/ServiceSlot.h"

CloudDocumentStore& CloudDocumentStore::shared()
{
    return ServiceSlot<CloudDocumentStore>::getOr<SqliteCloudDocumentStore>();
}

void CloudDocumentStore::setSharedForTesting(std::shared_ptr<CloudDocumentStore> store)
{
    ServiceSlot<CloudDocumentStore>::set(std::move(store));
}
