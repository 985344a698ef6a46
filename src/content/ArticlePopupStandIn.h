#pragma once
#include "app/ArticlePopupService.h"

/// The article popups until the article screens exist: the history is the shared
/// ArticlesHistoryDataManager, and opening an article only logs it. Addresses other than http
/// and https are refused with a logged warning, since they come from remote configuration and
/// notifications. Main thread only.
class ArticlePopupStandIn : public ArticlePopupService {
public:
    bool containsItem(const QString& articleUrl) const override;
    void openArticleUrl(snmNavigationController* navigation, const QString& articleUrl, int delaySeconds,
                        bool fullscreen, bool ignoreHistory) override;
};
