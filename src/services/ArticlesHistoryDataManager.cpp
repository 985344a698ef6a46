/*
 * Holds the article-address history as one shared in-memory list. The list is loaded from the
 * user-defaults store on first use, and after each accepted addition it is written back whole and
 * synchronised.
 */
#include "services/ArticlesHistoryDataManager.h"

#include <memory>

#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/UserDefaults.h"

namespace {

std::unique_ptr<ArticlesHistoryDataManager>& sharedArticlesHistory()
{
    // Dropped by the shared-instance reset; the next sharedInstance() call reloads the list from
    // the store.
    static std::unique_ptr<ArticlesHistoryDataManager> manager;
    return manager;
}

}  // namespace

ArticlesHistoryDataManager& ArticlesHistoryDataManager::sharedInstance()
{
    if (!sharedArticlesHistory()) {
        sharedArticlesHistory().reset(new ArticlesHistoryDataManager);
        SharedInstances::registerReset([] { sharedArticlesHistory().reset(); });
    }
    return *sharedArticlesHistory();
}

ArticlesHistoryDataManager::ArticlesHistoryDataManager()
{
    loadRecords();
}

bool ArticlesHistoryDataManager::containsItem(const QString& address) const
{
    return articleUrls_.contains(address);
}

void ArticlesHistoryDataManager::addItem(const QVariant& item)
{
    if (item.typeId() != QMetaType::QString)
        return;
    articleUrls_.append(item.toString());
    saveData();
}

void ArticlesHistoryDataManager::loadRecords()
{
    articleUrls_.clear();
    for (const QVariant& stored : UserDefaults::standard().arrayForKey(QString::fromLatin1(kStoreKey)))
        articleUrls_.append(stored.toString());
}

void ArticlesHistoryDataManager::saveData()
{
    UserDefaults::standard().setObject(articleUrls_, QString::fromLatin1(kStoreKey));
    UserDefaults::standard().synchronize();
}
