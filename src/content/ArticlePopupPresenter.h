#pragma once
#include <memory>

#include "shell/ArticlePopupService.h"
#include "services/LocalNotificationModel.h"

class HTMLArticleModel;
class NewArticlePopupWebViewController;
class ViewController;

/// Turns article requests ("openArticlePopup", the remote new-article address) into popups:
///
///   openArticleUrl: refuses addresses that are not http or https; stops when the address is in
///   the read history and the request does not ignore it, or when an article popup is already in
///   front; after the delay checks the front screen again (a popup may have come meanwhile),
///   then downloads the page, and when the page parses presents the popup (panel or full
///   screen) over the screen in front (another screen presented over the navigation controller
///   does not refuse it; one in the middle of a transition is waited for). Only a popup that was
///   really presented enters the read history, sends the push-service event
///   "article_popup_shown" / "article_fullscreen_popup_shown" and adds the article's last path
///   segment to the list tag "opened_blog_post_list"; one that cannot be presented is logged and
///   released. A page that does not parse sends "article_parse_failed".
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
    /// The name an article goes by in "opened_blog_post_list": the last non-empty segment of its
    /// address's path ("https://blog/posts/loud/" -> "loud"); empty when the path has none.
    static QString blogPostName(const QString& articleLink);

private:
    /// How often, and how long apart, a popup waits for screens in transition before giving up.
    static constexpr int kSettleRetries = 20;
    static constexpr int kSettleRetryMs = 250;

    static ViewController* frontScreenOf(ViewController* navigation);
    static void presentWhenPossible(snmNavigationController* navigation, NewArticlePopupWebViewController* popup,
                                    std::shared_ptr<HTMLArticleModel> model, bool fullscreen, int triesLeft);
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
