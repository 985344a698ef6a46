#pragma once
#include <memory>

#include "services/ArticlePopupService.h"
#include "services/LocalNotificationModel.h"

class HTMLArticleModel;
class ViewController;

/// Turns article requests ("openArticlePopup", the remote new-article address) into popups:
///
///   openArticleUrl: refuses addresses that are not http or https; stops when the address is in
///   the read history and the request does not ignore it, or when an article popup is already in
///   front; after the delay checks the front screen again (a popup may have come meanwhile),
///   then downloads the page, adds the address to the history at once (also when the download
///   fails later), and when the page parses presents the popup (panel or full screen) over the
///   navigation controller, with the push-service event "article_popup_shown" /
///   "article_fullscreen_popup_shown" and the article's last path component added to the list
///   tag "opened_blog_post_list". A page that does not parse sends "article_parse_failed".
///
/// Requests are not queued: one arriving while a popup is shown is dropped.
/// Main thread only.
class ArticlePopupPresenter : public ArticlePopupService {
public:
    bool containsItem(const QString& articleUrl) const override;
    void openArticleUrl(snmNavigationController* navigation, const QString& articleUrl, int delaySeconds,
                        bool fullscreen, bool ignoreHistory) override;

    /// True when the screen in front is an article popup.
    static bool articlePopupInFront();

private:
    static void openArticle(snmNavigationController* navigation, std::shared_ptr<HTMLArticleModel> model, bool fullscreen);
    static void addNewArticleViewControllerForModel(snmNavigationController* navigation,
                                                    std::shared_ptr<HTMLArticleModel> model, bool fullscreen);
};

/// The article notification's loader: downloads the article and answers its title.
/// Main thread only.
class HtmlArticleTitleLoader : public ArticleTitleLoader {
public:
    void loadTitle(const QString& articleUrl, std::function<void(bool loaded, const QString& title)> completion) override;
};
