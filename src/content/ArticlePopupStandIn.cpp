/*
 * Answers article-popup requests without ever showing a popup. History questions go to the shared
 * read history, and an open request only checks the address and logs it.
 */
#include "content/ArticlePopupStandIn.h"

#include <QLoggingCategory>
#include <QUrl>

#include "content/ArticlesHistoryDataManager.h"

Q_LOGGING_CATEGORY(lcArticlePopups, "sonarium.content.articles")

bool ArticlePopupStandIn::containsItem(const QString& articleUrl) const
{
    return ArticlesHistoryDataManager::sharedInstance().containsItem(articleUrl);
}

void ArticlePopupStandIn::openArticleUrl(snmNavigationController*, const QString& articleUrl, int, bool, bool)
{
    const QUrl url(articleUrl, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty()) {
        qCWarning(lcArticlePopups).noquote() << "Refusing an article address that is not http or https:" << url.toDisplayString();
        return;
    }
    // The history is not updated here, so the same address is refused again on every request.
    qCInfo(lcArticlePopups).noquote() << "Article popups are not available; not opening" << url.toDisplayString();
}
