#include "content/HTMLArticleModel.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>

#include "platform/foundation/MainQueue.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/WebContentPolicy.h"
#include "platform/web/WebPageDownload.h"

Q_LOGGING_CATEGORY(lcArticleModel, "sonarium.content.articles")

HTMLArticleModel::HTMLArticleModel(const QString& articleLink, QObject* parent) : QObject(parent), articleLink_(articleLink) {}

QString HTMLArticleModel::directWebLink() const
{
    QString link = articleLink_;
    return link.remove(QStringLiteral("?source=iosapp"));
}

void HTMLArticleModel::parseDataWithCompletion(std::function<void(bool)> parsed, std::function<void()> downloadFailed)
{
    const QUrl url(articleLink_, QUrl::StrictMode);
    if (!WebContentPolicy::isWebAddress(url)) {
        qCWarning(lcArticleModel).noquote() << "Not downloading an article address that is not http or https:" << articleLink_;
        if (downloadFailed)
            downloadFailed();
        return;
    }
    WebPageDownload::Options options;
    options.cacheControl = QNetworkRequest::PreferNetwork;
    options.maxBytes = kMaxArticleBytes;
    WebPageDownload::get(url, options, this, [this, parsed, downloadFailed](const WebPageDownload::Result& result) {
        if (!result.ok || result.body.isEmpty() || !WebPageDownload::isValidUtf8(result.body)) {
            qCInfo(lcArticleModel).noquote() << "Article not loaded:" << articleLink_
                                             << (result.ok ? QStringLiteral("no UTF-8 text") : result.error);
            if (downloadFailed)
                downloadFailed();
            return;
        }
        articleHtml_ = QString::fromUtf8(result.body);
        parseHTML(*articleHtml_, parsed);
    });
}

void HTMLArticleModel::parseHTML(const QString& html, std::function<void(bool)> parsed)
{
    const std::unique_ptr<HtmlDocument> document = HtmlDocument::parse(html.toUtf8());
    if (!document) {
        if (parsed)
            parsed(false);
        return;
    }
    for (const HtmlElement& header : document->select(QStringLiteral("header"))) {
        if (header.className() != QLatin1String("post-header"))
            continue;
        for (const HtmlElement& element : document->select(QStringLiteral("h1, img"), header)) {
            if (element.className() == QLatin1String("post-title"))
                postTitle_ = element.text();
        }
        const QList<HtmlElement> pictures = document->select(QStringLiteral("img"), header);
        if (!pictures.isEmpty())
            headerImageUrl_ = pictures.first().attribute(QStringLiteral("src"));
        break;
    }
    QPointer<HTMLArticleModel> self(this);
    MainQueue::async([self, parsed] {
        if (self && parsed)
            parsed(true);
    });
}
