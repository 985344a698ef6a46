/*
 * Counts calls per key in the user-defaults store and grants the rating prompt on every
 * frequency-th call, once per key and application version. For example, with frequency 3 the
 * prompt is granted at count 3, while counts 6 and 9 are refused by the prompted flag until the
 * version changes.
 */
#include "content/hmShowRating.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include "platform/foundation/UserDefaults.h"

Q_LOGGING_CATEGORY(lcRating, "sonarium.rating")

bool hmShowRating::showRatingDialogForKey(const QString& key, int frequency)
{
    UserDefaults& store = UserDefaults::standard();
    // The count is stored before any check, so it grows even when frequency is below 1.
    const qint64 count = store.integerForKey(key) + 1;
    store.setInteger(count, key);
    if (frequency < 1 || count % frequency != 0)
        return false;
    const QString promptedKey = key + QStringLiteral(".prompted.") + QCoreApplication::applicationVersion();
    if (store.boolForKey(promptedKey))
        return false;
    store.setBool(true, promptedKey);
    qCInfo(lcRating) << "Store review prompt requested for" << key;
    return true;
}
