#pragma once
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class CloudCollectionQuery;
class FeedItem;

/// The articles feed for the user's language: the documents of the cloud collection named by
/// the localised "locale" ("en" when the language has none) whose "order_number" is above 0, in
/// ascending order. A failed query or an empty translated collection is retried once in "en";
/// after that the fetcher stays with "en". When the query service is also the application's
/// document store, each load first fills it from the configured feed source
/// (FeedDocumentsImport).
/// Main thread only.
class FeedItemsDataFetcher {
public:
    FeedItemsDataFetcher();

    QString currentLocale() const { return currentLocale_; }
    /// `completion(error)` runs once the list is final; the error is empty on success. A failed
    /// load keeps the previous list.
    void loadItemsWithCompletion(std::function<void(const QString& error)> completion);

    int itemsCount() const { return int(fetchedItems_.size()); }
    /// None when `index` is not below the count.
    std::shared_ptr<FeedItem> itemAtIndex(int index) const;
    /// -1 when the item is not in the list.
    int indexOfItem(const std::shared_ptr<FeedItem>& item) const;
    /// The first item whose id equals `apiId` exactly.
    std::shared_ptr<FeedItem> itemWithId(const QString& apiId) const;

private:
    static QString localisedCollection();
    void queryItems(const std::shared_ptr<CloudCollectionQuery>& query, std::function<void(const QString& error)> completion);

    QString currentLocale_;
    QList<std::shared_ptr<FeedItem>> fetchedItems_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
