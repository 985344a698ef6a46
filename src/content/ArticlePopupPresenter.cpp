/*
 * Turns article requests into popups through a chain of deferred steps. openArticleUrl checks the
 * address, the history and the front screen, and after the delay openArticle parses the page.
 * addNewArticleViewControllerForModel then builds and loads the popup, and presentWhenPossible
 * presents it, retrying while screens are in transition. At each deferred step a QPointer guard is
 * checked again. A popup that cannot be shown is released with deleteLater.
 */
#include "content/ArticlePopupPresenter.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>

#include "services/PushwooshRequests.h"
#include "services/PushwooshTrackingService.h"
#include "platform/views/ViewControllerLookup.h"
#include "services/snmEventTracer.h"
#include "shell/snmNavigationController.h"
#include "services/ArticlesHistoryDataManager.h"
#include "content/HTMLArticleModel.h"
#include "content/NewArticlePopupWebViewController.h"
#include "platform/foundation/MainQueue.h"
#include "platform/views/Storyboard.h"
#include "platform/web/WebContentPolicy.h"

Q_LOGGING_CATEGORY(lcArticlePopups, "sonarium.content.popups")

bool ArticlePopupPresenter::containsItem(const QString& articleUrl) const
{
    return ArticlesHistoryDataManager::sharedInstance().containsItem(articleUrl);
}

bool ArticlePopupPresenter::articlePopupInFront()
{
    return qobject_cast<NewArticlePopupWebViewController*>(ViewControllerLookup::currentViewController()) != nullptr;
}

void ArticlePopupPresenter::openArticleUrl(snmNavigationController* navigation, const QString& articleUrl, int delaySeconds,
                                           bool fullscreen, bool ignoreHistory)
{
    // Addresses come from push payloads, links and the remote configuration.
    if (!WebContentPolicy::isWebAddress(QUrl(articleUrl, QUrl::StrictMode))) {
        qCWarning(lcArticlePopups).noquote() << "Refusing an article address that is not http or https:" << articleUrl;
        return;
    }
    // ignoreHistory lets an article that was already read be shown again.
    if (!ignoreHistory && ArticlesHistoryDataManager::sharedInstance().containsItem(articleUrl))
        return;
    if (articlePopupInFront())
        return;
    QPointer<snmNavigationController> guard(navigation);
    // Even a delay of 0 defers the work to the main queue; a delay of 3 becomes 3000 ms.
    MainQueue::after(delaySeconds * 1000, [guard, articleUrl, fullscreen] {
        // Another request may have put a popup in front during the delay.
        if (!guard || articlePopupInFront())
            return;
        openArticle(guard, std::make_shared<HTMLArticleModel>(articleUrl), fullscreen);
    });
}

void ArticlePopupPresenter::openArticle(snmNavigationController* navigation, std::shared_ptr<HTMLArticleModel> model,
                                        bool fullscreen)
{
    QPointer<snmNavigationController> guard(navigation);
    // The completion holds the model while the download runs.
    model->parseDataWithCompletion([guard, model, fullscreen](bool parsed) {
        if (!parsed) {
            snmEventTracer::addAmplitudeEvent(QStringLiteral("article_parse_failed"),
                                              {{QStringLiteral("article_url"), model->articleLink()}});
            return;
        }
        // When the page parsed but the navigation controller is gone, nothing is shown and the
        // model is released with the callback.
        if (guard)
            addNewArticleViewControllerForModel(guard, model, fullscreen);
    });
}

QString ArticlePopupPresenter::blogPostName(const QString& articleLink)
{
    const QStringList segments = QUrl(articleLink, QUrl::StrictMode).path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return segments.isEmpty() ? QString() : segments.last();
}

ViewController* ArticlePopupPresenter::frontScreenOf(ViewController* navigation)
{
    ViewController* front = navigation;
    // Follows the chain of presented screens to the topmost one; the popup is presented over that
    // one.
    while (front && front->presentedViewController())
        front = front->presentedViewController();
    return front;
}

void ArticlePopupPresenter::presentWhenPossible(snmNavigationController* navigation, NewArticlePopupWebViewController* popup,
                                                std::shared_ptr<HTMLArticleModel> model, bool fullscreen, int triesLeft)
{
    QPointer<snmNavigationController> guard(navigation);
    QPointer<NewArticlePopupWebViewController> popupGuard(popup);
    if (!popupGuard)
        return;
    if (!guard || articlePopupInFront()) {
        popupGuard->deleteLater();  // never stack two popups
        return;
    }
    ViewController* front = frontScreenOf(guard);
    // A screen with no window is not on display yet, so it is treated like a screen in transition.
    if (front->isBeingPresented() || front->isBeingDismissed() || !front->window()) {
        // A screen is coming or going: try again once it has settled.
        if (triesLeft <= 0) {
            qCWarning(lcArticlePopups).noquote() << "The article popup was not shown: the screens never settled;" << model->articleLink();
            popupGuard->deleteLater();
            return;
        }
        MainQueue::after(kSettleRetryMs, [guard, popupGuard, model, fullscreen, triesLeft] {
            // If the navigation controller disappears during the wait, the popup is deleted
            // instead of being retried.
            if (guard && popupGuard)
                presentWhenPossible(guard, popupGuard, model, fullscreen, triesLeft - 1);
            else if (popupGuard)
                popupGuard->deleteLater();
        });
        return;
    }
    popupGuard->setupForFullscreen(fullscreen);
    if (fullscreen)
        popupGuard->fullscreenCustomPresentationForViewController(front);
    else
        popupGuard->customPresentationForViewController(front);
    // A presentation that did not take leaves presentingViewController null; it is caught here
    // before anything is recorded.
    if (!popupGuard->presentingViewController()) {
        qCWarning(lcArticlePopups).noquote() << "The article popup could not be presented over" << front << ";" << model->articleLink();
        popupGuard->deleteLater();
        return;
    }
    // Only what the user was shown is reported and counts as read.
    ArticlesHistoryDataManager::sharedInstance().addItem(model->articleLink());
    const QString eventName = fullscreen ? QStringLiteral("article_fullscreen_popup_shown") : QStringLiteral("article_popup_shown");
    const QVariantMap attributes = {{QStringLiteral("article_url"), model->articleLink()}};
    PushwooshTrackingService::sharedService().addRequest(std::make_shared<PushwooshPostEventRequest>(eventName, attributes));
    snmEventTracer::addAmplitudeEvent(eventName, attributes);
    const QString postName = blogPostName(model->articleLink());
    // The list tag is added only when the address yields a post name.
    if (!postName.isEmpty())
        PushwooshTrackingService::sharedService().addRequest(std::make_shared<PushwooshAddTagToListRequest>(
            PushwooshAddTagToListRequest::openedBlogPostListKey(), QStringList{postName}));
}

void ArticlePopupPresenter::addNewArticleViewControllerForModel(snmNavigationController* navigation,
                                                                std::shared_ptr<HTMLArticleModel> model, bool fullscreen)
{
    const std::optional<Storyboard> main = Storyboard::storyboardWithName(QString::fromLatin1(NewArticlePopupWebViewController::kStoryboard));
    auto* popup = main ? qobject_cast<NewArticlePopupWebViewController*>(main->instantiateViewControllerWithIdentifier(
                             QString::fromLatin1(NewArticlePopupWebViewController::kSceneIdentifier)))
                       : nullptr;
    // A missing storyboard, or a scene of another type, gives no popup and nothing is logged.
    if (!popup)
        return;
    popup->setArticleModel(model);
    QPointer<snmNavigationController> guard(navigation);
    QPointer<NewArticlePopupWebViewController> popupGuard(popup);
    // The load's result is ignored, so the popup goes on to presentation even when the load
    // reports failure.
    popup->loadArticleWithCompletion([guard, popupGuard, model, fullscreen](bool) {
        if (!popupGuard)
            return;
        if (!guard) {
            popupGuard->deleteLater();
            return;
        }
        // Each popup starts with the full retry budget.
        presentWhenPossible(guard, popupGuard, model, fullscreen, kSettleRetries);
    });
}

void HtmlArticleTitleLoader::loadTitle(const QString& articleUrl, std::function<void(bool, const QString&)> completion)
{
    auto model = std::make_shared<HTMLArticleModel>(articleUrl);
    // The success callback and the failure callback both keep the model alive; the failure
    // callback answers false with an empty title.
    model->parseDataWithCompletion([model, completion](bool parsed) { completion(parsed, model->postTitle()); },
                                   [model, completion] { completion(false, QString()); });
}
