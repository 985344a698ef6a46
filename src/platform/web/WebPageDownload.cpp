#include "platform/web/WebPageDownload.h"

#include <QCoreApplication>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPointer>
#include <QStandardPaths>
#include <QStringDecoder>

#include "platform/foundation/SharedInstances.h"
#include "platform/web/WebContentPolicy.h"

namespace {

QNetworkAccessManager& webDownloadManager()
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        auto* cache = new QNetworkDiskCache(manager);
        cache->setCacheDirectory(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/web"));
        manager->setCache(cache);
        // A fresh manager (and cache folder) for each test's fresh home.
        SharedInstances::registerReset([] { delete manager.data(); });
    }
    return *manager;
}

}  // namespace

bool WebPageDownload::isValidUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)decoder.decode(bytes);
    return !decoder.hasError();
}

void WebPageDownload::get(const QUrl& url, const Options& options, QObject* context, std::function<void(const Result&)> completion)
{
    QPointer<QObject> guard(context);
    const bool hadContext = context != nullptr;
    auto finish = [guard, hadContext, completion](const Result& result) {
        if (hadContext && !guard)
            return;
        completion(result);
    };
    if (!WebContentPolicy::isWebAddress(url)) {
        Result refused;
        refused.error = QStringLiteral("not a web address: %1").arg(url.toDisplayString());
        QMetaObject::invokeMethod(QCoreApplication::instance(), [finish, refused] { finish(refused); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(options.timeoutMs);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, options.cacheControl);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = webDownloadManager().get(request);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, finish] {
        Result result;
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.body = reply->readAll();
        result.ok = reply->error() == QNetworkReply::NoError && result.status >= 200 && result.status < 300;
        if (!result.ok)
            result.error = reply->error() != QNetworkReply::NoError ? reply->errorString()
                                                                    : QStringLiteral("HTTP status %1").arg(result.status);
        reply->deleteLater();
        finish(result);
    });
}
