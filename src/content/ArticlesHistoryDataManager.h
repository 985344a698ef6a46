#pragma once
#include <QString>

/// The addresses of the articles already shown to the user, kept in the user-defaults store
/// under "articleHistory" (an array of strings). The article popups add to it; the main screen's
/// low-level prompt asks it. Main thread only.
class ArticlesHistoryDataManager {
public:
    static constexpr auto kStoreKey = "articleHistory";

    static ArticlesHistoryDataManager& sharedInstance();

    bool containsItem(const QString& address) const;
    /// Adds an address once.
    void addItem(const QString& address);

private:
    ArticlesHistoryDataManager() = default;
};
