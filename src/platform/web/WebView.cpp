/*
 * Shows sanitized web content in a QTextBrowser. loadHTMLString cleans the markup on a pool thread
 * and hands it back through MainQueue, and showCleanPage renders it. loadResource fetches only web
 * pictures, through WebPageDownload, and the page is laid out again once a batch of pictures has
 * arrived. The widget never follows links itself; web links are re-emitted as linkActivated. A
 * generation counter drops the results of superseded loads, while pendingImages_ and failedImages_
 * stop duplicate or repeated fetches of one address.
 */
#include "platform/web/WebView.h"

#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPointer>
#include <QScrollBar>
#include <QThreadPool>
#include <QWheelEvent>

#include "platform/foundation/MainQueue.h"
#include "platform/web/WebContentPolicy.h"
#include "platform/web/WebPageDownload.h"

Q_LOGGING_CATEGORY(lcWebView, "sonarium.web.view")

WebView::WebView(QWidget* parent) : QTextBrowser(parent)
{
    // The browser opens nothing on its own; the anchorClicked handler below decides what a click
    // does.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    document()->setDocumentMargin(14);
    setReadOnly(true);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::TextSelectableByMouse);
    pictureRelayoutTimer_.setSingleShot(true);
    pictureRelayoutTimer_.setInterval(kPictureRelayoutIntervalMs);
    connect(&pictureRelayoutTimer_, &QTimer::timeout, this, &WebView::relayoutForPictures);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        // Links resolve against the page's base only when that base is a web address. Anything
        // that still is not http or https with a host is only logged.
        const QUrl resolved = WebContentPolicy::isWebAddress(baseUrl_) ? baseUrl_.resolved(url) : url;
        if (WebContentPolicy::isWebAddress(resolved))
            emit linkActivated(resolved);
        else
            qCInfo(lcWebView) << "Link not opened, not a web address:" << url.toDisplayString();
    });
}

void WebView::loadHTMLString(const QString& html, const QUrl& baseUrl)
{
    // A non-web base is dropped, so relative links and pictures then resolve to nothing that is
    // fetched or opened.
    baseUrl_ = WebContentPolicy::isWebAddress(baseUrl) ? baseUrl : QUrl();
    if (!baseUrl.isEmpty() && baseUrl_.isEmpty())
        qCInfo(lcWebView) << "Base address ignored, not a web address:" << baseUrl.toDisplayString();
    // Each load bumps the generation, so a cleaned page is shown only if no later load started in
    // the meantime.
    const quint64 generation = ++loadGeneration_;
    QPointer<WebView> self(this);
    QThreadPool::globalInstance()->start([self, html, base = baseUrl_, generation] {
        const QString clean = WebContentPolicy::sanitizedHtml(html, base);
        MainQueue::async([self, clean, generation] {
            if (self && self->loadGeneration_ == generation)  // a newer page replaced this one
                self->showCleanPage(clean);
        });
    });
}

void WebView::showCleanPage(const QString& cleanHtml)
{
    // loadedHtml_ is kept because relayoutForPictures sets the same markup again.
    loadedHtml_ = cleanHtml;
    // A new page starts with empty picture bookkeeping, so addresses that failed on an earlier
    // page are tried again.
    pendingImages_.clear();
    failedImages_.clear();
    pictureRelayoutTimer_.stop();
    document()->clear();
    // The base is set before setHtml, so relative names in the markup resolve against it.
    document()->setBaseUrl(baseUrl_);
    setHtml(loadedHtml_);
    // An empty result, as from markup libxml2 could not read, reports failure.
    emit didFinishNavigation(!loadedHtml_.isEmpty());
}

void WebView::setPageColors(const QColor& background, const QColor& text)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Base, background);
    colours.setColor(QPalette::Window, background);
    colours.setColor(QPalette::Text, text);
    colours.setColor(QPalette::WindowText, text);
    setPalette(colours);
    viewport()->setAutoFillBackground(true);
}

void WebView::setScrollEnabled(bool enabled)
{
    scrollEnabled_ = enabled;
    const Qt::ScrollBarPolicy policy = enabled ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    setVerticalScrollBarPolicy(policy);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With scrolling off, the view is put back to the top.
    if (!enabled)
        verticalScrollBar()->setValue(0);
}

QVariant WebView::loadResource(int type, const QUrl& name)
{
    if (type != QTextDocument::ImageResource)
        return {};  // style sheets and other pages are never fetched
    // Pictures bundled as Qt resources load directly. Both 'qrc:/x.png' and ':/x.png' map to the
    // same ':' path.
    if (name.scheme() == QLatin1String("qrc") || name.toString().startsWith(QLatin1Char(':'))) {
        const QString path = name.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + name.path() : name.toString();
        return QImage(path);
    }
    const QUrl url = WebContentPolicy::isWebAddress(baseUrl_) ? baseUrl_.resolved(name) : name;
    if (!WebContentPolicy::isWebAddress(url))
        return {};
    // Returning empty shows no picture for now; it appears after fetchImage adds it and the page
    // is laid out again. Addresses that already failed are not fetched again for this page.
    if (!failedImages_.contains(url))
        fetchImage(url);
    return {};
}

void WebView::fetchImage(const QUrl& url)
{
    // One request per address at a time, however often layout asks for it.
    if (pendingImages_.contains(url))
        return;
    pendingImages_.insert(url);
    WebPageDownload::Options options;
    options.cacheControl = QNetworkRequest::PreferCache;
    // Passing this as context drops the completion if the view is destroyed first, which is what
    // makes capturing this sound.
    WebPageDownload::get(url, options, this, [this, url](const WebPageDownload::Result& result) {
        pendingImages_.remove(url);
        QImage image;
        if (!result.ok || !image.loadFromData(result.body)) {
            failedImages_.insert(url);
            qCInfo(lcWebView) << "Picture not shown:" << url.toDisplayString() << result.error;
            if (pendingImages_.isEmpty() && pictureRelayoutTimer_.isActive())
                relayoutForPictures();  // the last of a batch failed: show the others now
            return;
        }
        document()->addResource(QTextDocument::ImageResource, url, image);
        // Laying a page out costs as much as the page: once for the whole batch.
        if (pendingImages_.isEmpty())
            relayoutForPictures();
        else if (!pictureRelayoutTimer_.isActive())
            pictureRelayoutTimer_.start();
    });
}

void WebView::relayoutForPictures()
{
    pictureRelayoutTimer_.stop();
    ++pictureRelayoutCount_;
    // The scroll position is saved around setHtml, so the reader stays where they were when
    // pictures arrive.
    const int scroll = verticalScrollBar()->value();
    setHtml(loadedHtml_);  // lays the page out again with the pictures' sizes
    verticalScrollBar()->setValue(scroll);
}

void WebView::wheelEvent(QWheelEvent* event)
{
    // Ignored events pass to the parent widget. Ctrl+wheel always goes there, so no zoom happens
    // here, and with scrolling off every wheel event does.
    if (!scrollEnabled_ || event->modifiers() & Qt::ControlModifier) {
        event->ignore();
        return;
    }
    QTextBrowser::wheelEvent(event);
}

void WebView::keyPressEvent(QKeyEvent* event)
{
    const bool zoomKey = event->modifiers() & Qt::ControlModifier &&
                         (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Minus || event->key() == Qt::Key_Equal);
    const bool scrollKey = event->key() == Qt::Key_PageDown || event->key() == Qt::Key_PageUp ||
                           event->key() == Qt::Key_Down || event->key() == Qt::Key_Up || event->key() == Qt::Key_Space;
    // Zoom keys are always passed on. Scroll keys are passed on only when scrolling is off, so an
    // enclosing view can scroll instead.
    if (zoomKey || (!scrollEnabled_ && scrollKey)) {
        event->ignore();
        return;
    }
    QTextBrowser::keyPressEvent(event);
}
