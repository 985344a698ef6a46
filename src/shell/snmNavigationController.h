#pragma once
#include <memory>

#include "services/snmDeepLinkedViewController.h"
#include "ui/StyledNavigationController.h"

class ArticlePopupService;
struct Notification;

/// The navigation stack that holds the main screen as its root and on which the settings and
/// other screens are pushed. It has the application's styled bar and follows scheme changes
/// down its stack (StyledNavigationController), allows the main screen's orientations (portrait only for any other top
/// screen), hands deep links to the main screen, and opens article popups: on request
/// ("openArticlePopup" with "articleUrl", "fullscreen", "ignoreHistory") and, on every
/// appearance, the remote configuration's new article until the history holds it.
/// Main thread only.
class snmNavigationController : public StyledNavigationController, public snmDeepLinkedViewController {
    Q_OBJECT
public:
    static constexpr auto kOpenArticlePopup = "openArticlePopup";

    using StyledNavigationController::StyledNavigationController;

    /// The content area's article popups (start-up); none leaves articles unopened.
    static void setArticlePopupService(std::shared_ptr<ArticlePopupService> service);
    static std::shared_ptr<ArticlePopupService> articlePopupService();

    void openArticlePopup(const Notification& notification);
    /// Opens the article at once (delay 0) when `articleUrl` is given.
    void openArticleWithLink(const QString& articleUrl, bool fullscreen, bool ignoreHistory);

    int supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override { return true; }
    /// Pops to the main screen without animation and passes the parser on to it.
    void setDeepLinkParser(std::shared_ptr<snmDeepLinkParser> parser) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
};
