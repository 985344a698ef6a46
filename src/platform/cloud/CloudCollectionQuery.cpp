/*
 * Keeps the one registered query service in a function-local static. shared() returns it, or null;
 * setShared() replaces it and registers a reset with SharedInstances.
 */
#include "platform/cloud/CloudCollectionQuery.h"

#include "platform/foundation/SharedInstances.h"

namespace {

std::shared_ptr<CloudCollectionQuery>& registeredCollectionQuery()
{
    static std::shared_ptr<CloudCollectionQuery> query;
    return query;
}

}  // namespace

std::shared_ptr<CloudCollectionQuery> CloudCollectionQuery::shared()
{
    return registeredCollectionQuery();
}

void CloudCollectionQuery::setShared(std::shared_ptr<CloudCollectionQuery> query)
{
    registeredCollectionQuery() = std::move(query);
    SharedInstances::registerReset([] { registeredCollectionQuery().reset(); });
}
