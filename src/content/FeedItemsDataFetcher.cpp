/*
 * Loads the feed list for the current collection and keeps it in fetchedItems_ for index and id
 * lookups. loadItemsWithCompletion first runs the feed import when the shared query is also a
 * CloudDocumentStore. queryItems then asks for the ordered documents and may call itself once more
 * with "en". alive_ is owned by the fetcher and captured only weakly, so an answer that arrives
 * after the fetcher is destroyed does nothing.
 */
#include "content/FeedItemsDataFetcher.h"

#include "content/FeedDocumentsImport.h"
#include "content/FeedItem.h"
#include "platform/cloud/CloudCollectionQuery.h"
#include "platform/cloud/CloudDocumentStore.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainQueue.h"

FeedItemsDataFetcher::FeedItemsDataFetcher()
{
    const QString collection = localisedCollection();
    // An empty lookup, or one that returns the key "locale" itself, falls back to "en".
    currentLocale_ = collection.isEmpty() || collection == QLatin1String("locale") ? QStringLiteral("en") : collection;
}

QString FeedItemsDataFetcher::localisedCollection()
{
    return Localization::localizedString(QStringLiteral("locale"));
}

void FeedItemsDataFetcher::loadItemsWithCompletion(std::function<void(const QString&)> completion)
{
    const std::shared_ptr<CloudCollectionQuery> query = CloudCollectionQuery::shared();
    if (!query) {
        // Deferred, so the completion never runs inside this call, as with a real query.
        MainQueue::async([completion] { completion(QStringLiteral("no cloud document database is available")); });
        return;
    }
    // A store the application writes itself takes the configured feed source first.
    const auto store = std::dynamic_pointer_cast<CloudDocumentStore>(query);
    if (!store) {
        queryItems(query, completion);
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    FeedDocumentsImport::importConfiguredSource(store, [this, alive, query, completion](const QString&) {
        // The import's error is ignored: the query still runs over whatever the store holds.
        if (!alive.expired())
            queryItems(query, completion);  // an import that failed leaves what is stored
    });
}

void FeedItemsDataFetcher::queryItems(const std::shared_ptr<CloudCollectionQuery>& query, std::function<void(const QString&)> completion)
{
    std::weak_ptr<bool> alive = alive_;
    query->fetchGreaterThanOrdered(
        currentLocale_, QStringLiteral("order_number"), 0,
        [this, alive, query, completion](const QList<CloudCollectionQuery::Document>& documents, const QString& error) {
            if (alive.expired())
                return;
            const bool english = currentLocale_ == QLatin1String("en");
            if (!error.isEmpty()) {
                // A failed translated query switches to "en" for good and retries; a failed "en"
                // query reports its error.
                if (english) {
                    completion(error);
                } else {
                    currentLocale_ = QStringLiteral("en");
                    queryItems(query, completion);
                }
                return;
            }
            QList<std::shared_ptr<FeedItem>> items;
            for (const CloudCollectionQuery::Document& document : documents)
                if (auto item = FeedItemFactory::feedItemFromDocument(document.documentId, document.data))
                    items.append(item);
            // An empty translated result is retried in "en" as well. Example: a "de" collection
            // with no document above order 0 leads to a second query of "en", whose result is kept
            // even if it is also empty.
            if (items.isEmpty() && !english && currentLocale_ == localisedCollection()) {
                currentLocale_ = QStringLiteral("en");
                queryItems(query, completion);
                return;
            }
            // The list is replaced only here, so any failure leaves the previous items.
            fetchedItems_ = items;
            completion(QString());
        });
}

std::shared_ptr<FeedItem> FeedItemsDataFetcher::itemAtIndex(int index) const
{
    return index >= 0 && index < fetchedItems_.size() ? fetchedItems_.at(index) : nullptr;
}

int FeedItemsDataFetcher::indexOfItem(const std::shared_ptr<FeedItem>& item) const
{
    // shared_ptr comparison is by pointer, so only the same object is found, not an equal one; a
    // missing item gives -1.
    return int(fetchedItems_.indexOf(item));
}

std::shared_ptr<FeedItem> FeedItemsDataFetcher::itemWithId(const QString& apiId) const
{
    for (const std::shared_ptr<FeedItem>& item : fetchedItems_)
        if (item->apiId() == apiId)
            return item;
    return nullptr;
}
