#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

/// The addresses of the articles already shown or requested, in the order they were added, kept
/// in the user-defaults store under "articleHistory" as a plain array of strings. The list only
/// grows and may hold an address twice (a request that ignores the history adds it again);
/// membership is exact text equality.
/// Main thread only.
class ArticlesHistoryDataManager {
public:
    static constexpr auto kStoreKey = "articleHistory";

    /// Created on first use, loading the stored list.
    static ArticlesHistoryDataManager& sharedInstance();

    bool containsItem(const QString& address) const;
    /// Appends `item` when it is a text and saves the whole list at once; other values are
    /// ignored.
    void addItem(const QVariant& item);
    QStringList items() const { return articleUrls_; }

private:
    ArticlesHistoryDataManager();
    void loadRecords();
    void saveData();

    QStringList articleUrls_;
};
