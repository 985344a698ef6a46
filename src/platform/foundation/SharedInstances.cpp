#include "platform/foundation/SharedInstances.h"

#include <vector>

namespace {
std::vector<std::function<void()>>& hooks()
{
    static std::vector<std::function<void()>> list;
    return list;
}
}  // namespace

void SharedInstances::registerReset(std::function<void()> reset)
{
    hooks().push_back(std::move(reset));
}

void SharedInstances::resetAllForTesting()
{
    auto list = std::move(hooks());
    hooks().clear();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        (*it)();
}
