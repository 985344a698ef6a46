#include "content/HelpPageLoader.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>

#include "platform/foundation/Localization.h"
#include "platform/web/WebPageDownload.h"
#include "platform/web/WebView.h"

Q_LOGGING_CATEGORY(lcHelpPages, "sonarium.content.help")

QString HelpPageLoader::pageWithViewportHeader(const QString& page)
{
    return QString::fromLatin1(kViewportHeader) + page;
}

void HelpPageLoader::load(WebView* webView, const QString& address, std::function<void(bool)> done)
{
    QPointer<WebView> view(webView);
    WebPageDownload::get(QUrl(address, QUrl::StrictMode), {}, webView, [view, address, done](const WebPageDownload::Result& result) {
        if (!view)
            return;
        const bool loaded = result.ok && WebPageDownload::isValidUtf8(result.body);
        if (loaded) {
            view->loadHTMLString(pageWithViewportHeader(QString::fromUtf8(result.body)), QUrl());
        } else {
            qCWarning(lcHelpPages).noquote() << "Help page not loaded:" << address
                                             << (result.ok ? QStringLiteral("not UTF-8 text") : result.error);
            const QString message = Localization::localizedString(QStringLiteral("help.load_failed")).toHtmlEscaped();
            view->loadHTMLString(pageWithViewportHeader(
                                     QStringLiteral("<p align='center' style='color:#9a9aa5'><br><br>%1</p>").arg(message)),
                                 QUrl());
        }
        if (done)
            done(loaded);
    });
}
