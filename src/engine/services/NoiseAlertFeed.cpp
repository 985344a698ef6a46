/*
 * Keeps one feed maker in a function-local ProcessWide holder; registerMaker replaces it, and make
 * calls it or answers nullptr while it is empty.
 */
#include "engine/services/NoiseAlertFeed.h"

#include "platform/views/ProcessWide.h"

namespace {

std::function<std::shared_ptr<NoiseAlertFeed>()>& registeredMaker()
{
    static ProcessWide<std::function<std::shared_ptr<NoiseAlertFeed>()>> maker;
    return maker.get();
}

}  // namespace

void NoiseAlertFeed::registerMaker(std::function<std::shared_ptr<NoiseAlertFeed>()> maker)
{
    registeredMaker() = std::move(maker);
}

std::shared_ptr<NoiseAlertFeed> NoiseAlertFeed::make()
{
    const auto& maker = registeredMaker();
    return maker ? maker() : nullptr;
}
