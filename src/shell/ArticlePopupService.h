#pragma once
#include <QString>

class snmNavigationController;

/// The article popups of the content screens, as the navigation controller uses them: the
/// history of articles already shown, and opening an article's popup. The content area
/// implements it and registers it at start-up (snmNavigationController::setArticlePopupService).
/// Main thread only.
class ArticlePopupService {
public:
    virtual ~ArticlePopupService() = default;
    /// ArticlesHistoryDataManager containsItem: whether the article was already shown.
    virtual bool containsItem(const QString& articleUrl) const = 0;
    /// openArticleUrl:withDelay:fullscreen:ignoreHistory: — waits `delaySeconds`, then loads the
    /// article and presents its popup over the navigation controller's top screen.
    virtual void openArticleUrl(snmNavigationController* navigation, const QString& articleUrl, int delaySeconds,
                                bool fullscreen, bool ignoreHistory) = 0;
};
