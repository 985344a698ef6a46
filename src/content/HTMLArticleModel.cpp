/*
 * Downloads an article page and reads its title, header picture and an unwrapped copy of over-deep
 * markup on a worker thread. parseDataWithCompletion checks the address, downloads with a byte cap
 * and, for a non-empty UTF-8 body, stores the page and passes it to parseHTML. parseHTML runs
 * readArticle on the global thread pool and hands the result back to the main queue, where the
 * model is updated and the completion runs. The worker only sees its own copy of the markup, never
 * the model.
 */
#include "content/HTMLArticleModel.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>

#include "platform/foundation/MainQueue.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/WebContentPolicy.h"
#include "platform/web/WebPageDownload.h"

Q_LOGGING_CATEGORY(lcArticleModel, "sonarium.content.articles")

namespace {

/// What a worker reads from a page; none for what the page does not have.
struct ReadArticle {
    bool parsed = false;
    std::optional<QString> title;
    std::optional<QString> headerImageUrl;
    std::optional<QString> flattenedHtml;  ///< the page with deep nesting unwrapped, when any was too deep
};

/// Any thread.
ReadArticle readArticle(const QString& html)
{
    ReadArticle read;
    const std::unique_ptr<HtmlDocument> document = HtmlDocument::parse(html.toUtf8());
    if (!document)
        return read;
    read.parsed = true;
    // A positive count means the tree changed, so only then is the markup serialised again; a page
    // within the depth keeps its original text.
    if (const int unwrapped = document->flattenNesting(HTMLArticleModel::kMaxNestingDepth); unwrapped > 0) {
        qCInfo(lcArticleModel) << "Unwrapped" << unwrapped << "elements nested deeper than" << HTMLArticleModel::kMaxNestingDepth;
        read.flattenedHtml = document->html();
    }
    // The break below means only the first header with class "post-header" is read. Inside it, two
    // "post-title" elements holding "A" then "B" leave the title as "B".
    for (const HtmlElement& header : document->select(QStringLiteral("header"))) {
        if (header.className() != QLatin1String("post-header"))
            continue;
        for (const HtmlElement& element : document->select(QStringLiteral("h1, img"), header)) {
            if (element.className() == QLatin1String("post-title"))
                read.title = element.text();
        }
        const QList<HtmlElement> pictures = document->select(QStringLiteral("img"), header);
        if (!pictures.isEmpty())
            read.headerImageUrl = pictures.first().attribute(QStringLiteral("src"));
        break;
    }
    return read;
}

}  // namespace

HTMLArticleModel::HTMLArticleModel(const QString& articleLink, QObject* parent) : QObject(parent), articleLink_(articleLink) {}

QString HTMLArticleModel::directWebLink() const
{
    QString link = articleLink_;
    // QString::remove drops every case-sensitive occurrence from a copy, so the stored link keeps
    // its suffix.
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
    // The model is the download's context. On success the page is stored before parsing, so
    // parseHTML can replace it with the unwrapped copy.
    WebPageDownload::get(url, options, this, [this, parsed, downloadFailed](const WebPageDownload::Result& result) {
        // A failed download, an empty body and invalid UTF-8 all go to downloadFailed. parsed
        // never runs, and any earlier page stays in articleHtml_.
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
    // Only the main-queue step checks this guard. A model destroyed mid-parse gets no writes, and
    // parsed does not run.
    QPointer<HTMLArticleModel> self(this);
    QThreadPool::globalInstance()->start([self, html, parsed] {
        const ReadArticle read = readArticle(html);
        MainQueue::async([self, read, parsed] {
            if (!self)
                return;
            if (read.parsed) {
                if (read.title)
                    self->postTitle_ = *read.title;
                if (read.headerImageUrl)
                    self->headerImageUrl_ = *read.headerImageUrl;
                // Only a page already stored is replaced. Markup given straight to parseHTML is
                // never stored, so its unwrapped copy is dropped.
                if (self->articleHtml_ && read.flattenedHtml)
                    self->articleHtml_ = read.flattenedHtml;
            }
            if (parsed)
                parsed(read.parsed);
        });
    });
}
