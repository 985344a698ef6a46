/*
 * Keeps one process-wide article popup service and opens articles through it when asked by
 * notification, by direct call, or on each appearance for the remote configuration's new article.
 * It also limits orientations to portrait unless the main screen is on top. Deep-link parsers go
 * to the root screen after the stack is popped to it. The observer added in viewDidLoad calls back
 * into this controller, so requests reach it only once its view has loaded.
 */
#include "shell/snmNavigationController.h"

#include <QLoggingCategory>

#include "shell/ArticlePopupService.h"
#include "shell/FeatureScreens.h"
#include "services/RemoteFeatureFlags.h"
#include "services/snmEventTracer.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/views/ProcessWide.h"

Q_LOGGING_CATEGORY(lcNavigation, "sonarium.app.navigation")

namespace {

std::shared_ptr<ArticlePopupService>& articlePopups()
{
    // An empty pointer here makes each opening path return early or log instead of opening.
    static ProcessWide<std::shared_ptr<ArticlePopupService>> service;
    return service.get();
}

}  // namespace

void snmNavigationController::setArticlePopupService(std::shared_ptr<ArticlePopupService> service)
{
    articlePopups() = std::move(service);
}

std::shared_ptr<ArticlePopupService> snmNavigationController::articlePopupService()
{
    return articlePopups();
}

void snmNavigationController::viewDidLoad()
{
    StyledNavigationController::viewDidLoad();
    NotificationCenter::defaultCenter().addObserver(this, QString::fromLatin1(kOpenArticlePopup),
                                                    [this](const Notification& notification) { openArticlePopup(notification); });
}

void snmNavigationController::viewDidAppear(bool animated)
{
    StyledNavigationController::viewDidAppear(animated);
    const QString articleUrl = RemoteFeatureFlags::newArticleUrlString();
    const auto& popups = articlePopups();
    // Opens only when the remote address is set, a service exists and the service does not already
    // contain that address, with a delay argument of 3 instead of the 0 used by
    // openArticleWithLink, not fullscreen and with history kept.
    if (articleUrl.isEmpty() || !popups || popups->containsItem(articleUrl))
        return;
    snmEventTracer::addAmplitudeEvent(QStringLiteral("firebaseUrl_article_shown"), {{QStringLiteral("articleUrl"), articleUrl}});
    popups->openArticleUrl(this, articleUrl, 3, false, false);
}

void snmNavigationController::openArticlePopup(const Notification& notification)
{
    const QVariant articleUrl = notification.userInfo.value(QStringLiteral("articleUrl"));
    // A missing "articleUrl" drops the request; a missing "fullscreen" or "ignoreHistory" reads as
    // false.
    if (!articleUrl.isValid())
        return;
    openArticleWithLink(articleUrl.toString(), notification.userInfo.value(QStringLiteral("fullscreen")).toBool(),
                        notification.userInfo.value(QStringLiteral("ignoreHistory")).toBool());
}

void snmNavigationController::openArticleWithLink(const QString& articleUrl, bool fullscreen, bool ignoreHistory)
{
    // A null string is refused, but an empty non-null one is passed on to the service.
    if (articleUrl.isNull())
        return;
    if (const auto& popups = articlePopups())
        popups->openArticleUrl(this, articleUrl, 0, fullscreen, ignoreHistory);
    else
        qCWarning(lcNavigation) << "No article popups are available; not opening" << articleUrl;
}

int snmNavigationController::supportedInterfaceOrientations() const
{
    ViewController* top = topViewController();
    // The main screen decides its own orientations; any other top screen, or none, gets portrait
    // and upside-down portrait.
    if (dynamic_cast<MainScreen*>(top))
        return top->supportedInterfaceOrientations();
    return InterfaceOrientationMask::Portrait | InterfaceOrientationMask::PortraitUpsideDown;
}

void snmNavigationController::setDeepLinkParser(std::shared_ptr<snmDeepLinkParser> parser)
{
    // Pops first so the root screen is on top. The parser goes only to a top screen that is a
    // deep-linked view controller; otherwise it is dropped.
    popToRootViewControllerAnimated(false);
    if (auto* linked = dynamic_cast<snmDeepLinkedViewController*>(topViewController()))
        linked->setDeepLinkParser(std::move(parser));
}
