/*
 * Keeps per-key event counters in a dictionary loaded once from the store when the shared logger
 * is first created. Increments update this in-memory copy and write the whole dictionary back
 * without synchronising.
 */
#include "services/UserDefaultsEventLogger.h"

#include <memory>

#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/UserDefaults.h"

namespace {

const QString kStoreKey = QStringLiteral("sonarium.eventsDefaultsKey");
std::unique_ptr<UserDefaultsEventLogger> sharedInstance;

qint64 storedCount(const QVariant& entry)
{
    bool isNumber = false;
    const qint64 count = entry.toLongLong(&isNumber);
    // Strings are refused even when they parse as numbers, so a "5" stored as text counts as 0.
    return entry.typeId() != QMetaType::QString && isNumber ? count : 0;
}

}  // namespace

UserDefaultsEventLogger& UserDefaultsEventLogger::sharedLogger()
{
    if (!sharedInstance) {
        sharedInstance.reset(new UserDefaultsEventLogger);
        SharedInstances::registerReset([] { sharedInstance.reset(); });
    }
    return *sharedInstance;
}

UserDefaultsEventLogger::UserDefaultsEventLogger()
    : valuesDict_(UserDefaults::standard().dictionaryForKey(kStoreKey))
{
}

qint64 UserDefaultsEventLogger::addEventWithKey(const QString& key)
{
    const qint64 count = storedCount(valuesDict_.value(key)) + 1;
    valuesDict_.insert(key, count);
    UserDefaults::standard().setObject(valuesDict_, kStoreKey);
    return count;
}

qint64 UserDefaultsEventLogger::countOfEventWithKey(const QString& key)
{
    const qint64 count = storedCount(valuesDict_.value(key));
    // Reading writes the parsed count into the cached copy, so a bad entry becomes a number there;
    // the store only sees it on the next addEventWithKey.
    valuesDict_.insert(key, count);
    return count;
}
