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
    if (!ignoreHistory && ArticlesHistoryDataManager::sharedInstance().containsItem(articleUrl))
        return;
    if (articlePopupInFront())
        return;
    QPointer<snmNavigationController> guard(navigation);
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
        if (guard)
            addNewArticleViewControllerForModel(guard, model, fullscreen);
    });
    ArticlesHistoryDataManager::sharedInstance().addItem(model->articleLink());
}

void ArticlePopupPresenter::addNewArticleViewControllerForModel(snmNavigationController* navigation,
                                                                std::shared_ptr<HTMLArticleModel> model, bool fullscreen)
{
    const std::optional<Storyboard> main = Storyboard::storyboardWithName(QString::fromLatin1(NewArticlePopupWebViewController::kStoryboard));
    auto* popup = main ? qobject_cast<NewArticlePopupWebViewController*>(main->instantiateViewControllerWithIdentifier(
                             QString::fromLatin1(NewArticlePopupWebViewController::kSceneIdentifier)))
                       : nullptr;
    if (!popup)
        return;
    popup->setArticleModel(model);
    QPointer<snmNavigationController> guard(navigation);
    QPointer<NewArticlePopupWebViewController> popupGuard(popup);
    popup->loadArticleWithCompletion([guard, popupGuard, model, fullscreen](bool) {
        if (!popupGuard)
            return;
        if (!guard || articlePopupInFront()) {
            popupGuard->deleteLater();  // never stack two popups
            return;
        }
        popupGuard->setupForFullscreen(fullscreen);
        const QString eventName = fullscreen ? QStringLiteral("article_fullscreen_popup_shown") : QStringLiteral("article_popup_shown");
        const QVariantMap attributes = {{QStringLiteral("article_url"), model->articleLink()}};
        PushwooshTrackingService::sharedService().addRequest(std::make_shared<PushwooshPostEventRequest>(eventName, attributes));
        snmEventTracer::addAmplitudeEvent(eventName, attributes);
        if (fullscreen)
            popupGuard->fullscreenCustomPresentationForViewController(guard);
        else
            popupGuard->customPresentationForViewController(guard);
        const QUrl url(model->articleLink(), QUrl::StrictMode);
        if (url.isValid())
            PushwooshTrackingService::sharedService().addRequest(std::make_shared<PushwooshAddTagToListRequest>(
                PushwooshAddTagToListRequest::openedBlogPostListKey(), QStringList{url.fileName()}));
    });
}

void HtmlArticleTitleLoader::loadTitle(const QString& articleUrl, std::function<void(bool, const QString&)> completion)
{
    auto model = std::make_shared<HTMLArticleModel>(articleUrl);
    model->parseDataWithCompletion([model, completion](bool parsed) { completion(parsed, model->postTitle()); },
                                   [model, completion] { completion(false, QString()); });
}
