/*
 * Keeps a mutex-guarded list of reset callbacks; registration appends, and a reset runs them
 * newest first.
 */
#include "platform/foundation/SharedInstances.h"

#include <QMutex>

#include <vector>

namespace {
QMutex& hooksMutex()
{
    static QMutex mutex;
    return mutex;
}
std::vector<std::function<void()>>& hooks()
{
    static std::vector<std::function<void()>> list;
    return list;
}
}  // namespace

void SharedInstances::registerReset(std::function<void()> reset)
{
    QMutexLocker lock(&hooksMutex());
    hooks().push_back(std::move(reset));
}

void SharedInstances::resetAllForTesting()
{
    std::vector<std::function<void()>> list;
    {
        QMutexLocker lock(&hooksMutex());
        // The list is taken out under the lock and run outside it, so a hook may call
        // registerReset without deadlock; that hook then waits for the next reset.
        list.swap(hooks());
    }
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        (*it)();
}
