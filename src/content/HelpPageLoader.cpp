/*
 * Turns a help-page address into page text and puts it in a web view. fetch reads bundled resource
 * pages itself and hands other addresses to WebPageDownload; both results arrive through the event
 * loop. load checks the result and wraps either the page or a localised error text in the viewport
 * header. It then loads that text with no base address.
 */
#include "content/HelpPageLoader.h"

#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "platform/foundation/Localization.h"
#include "platform/web/WebView.h"

Q_LOGGING_CATEGORY(lcHelpPages, "sonarium.content.help")

QString HelpPageLoader::pageWithViewportHeader(const QString& page)
{
    return QString::fromLatin1(kViewportHeader) + page;
}

namespace {

/// The resource path of a bundled page's address, or empty for any other address.
QString bundledPagePath(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    // For "qrc:/help/<language>/<page>.html" the scheme is qrc and the path starts with "/help",
    // so the resource path becomes ":/help/<language>/<page>.html".
    if (url.scheme() == QStringLiteral("qrc"))
        return QLatin1Char(':') + url.path();
    if (address.startsWith(QStringLiteral(":/")))
        return address;
    return {};
}

WebPageDownload::Result readBundledPage(const QString& path)
{
    WebPageDownload::Result result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("no bundled page %1").arg(path);
        return result;
    }
    result.ok = true;
    // A bundled page reports status 200, so callers handle it exactly like a successful download.
    result.status = 200;
    result.body = file.readAll();
    return result;
}

}  // namespace

void HelpPageLoader::fetch(const QString& address, QObject* context, std::function<void(const WebPageDownload::Result&)> completion)
{
    const QString bundledPath = bundledPagePath(address);
    if (bundledPath.isEmpty()) {
        WebPageDownload::get(QUrl(address, QUrl::StrictMode), {}, context, std::move(completion));
        return;
    }
    // Answer on the event loop, as a download does, so callers see one order of events.
    QTimer::singleShot(0, context, [bundledPath, completion = std::move(completion)] { completion(readBundledPage(bundledPath)); });
}

void HelpPageLoader::load(WebView* webView, const QString& address, std::function<void(bool)> done)
{
    QPointer<WebView> view(webView);
    fetch(address, webView, [view, address, done](const WebPageDownload::Result& result) {
        if (!view)
            return;
        const bool loaded = result.ok && WebPageDownload::isValidUtf8(result.body);
        QString page;
        if (loaded) {
            page = pageWithViewportHeader(QString::fromUtf8(result.body));
        } else {
            qCWarning(lcHelpPages).noquote() << "Help page not loaded:" << address
                                             << (result.ok ? QStringLiteral("not UTF-8 text") : result.error);
            // Escaped so the localised text is shown as text rather than read as markup.
            const QString message = Localization::localizedString(QStringLiteral("help.load_failed")).toHtmlEscaped();
            page = pageWithViewportHeader(QStringLiteral("<p align='center' style='color:#9a9aa5'><br><br>%1</p>").arg(message));
        }
        // Connected before loading so the finish signal cannot be missed. done receives whether
        // the real page loaded, not the navigation's own result, so the error page still ends in
        // done(false).
        if (done)
            QObject::connect(view, &WebView::didFinishNavigation, view, [done, loaded](bool) { done(loaded); }, Qt::SingleShotConnection);
        view->loadHTMLString(page, QUrl());
    });
}
