/*
 * Keeps the addresses of shown articles as a string array in the user-defaults store under
 * kStoreKey. The singleton holds no state of its own, so every call reads the store afresh.
 */
#include "content/ArticlesHistoryDataManager.h"

#include "platform/foundation/UserDefaults.h"

ArticlesHistoryDataManager& ArticlesHistoryDataManager::sharedInstance()
{
    static ArticlesHistoryDataManager manager;  // stateless: the list lives in the store
    return manager;
}

bool ArticlesHistoryDataManager::containsItem(const QString& address) const
{
    return UserDefaults::standard().arrayForKey(QString::fromLatin1(kStoreKey)).contains(address);
}

void ArticlesHistoryDataManager::addItem(const QString& address)
{
    QVariantList history = UserDefaults::standard().arrayForKey(QString::fromLatin1(kStoreKey));
    // A duplicate address leaves the stored array as it is and skips the write.
    if (history.contains(address))
        return;
    history.append(address);
    UserDefaults::standard().setObject(history, QString::fromLatin1(kStoreKey));
}
