/*
 * Fetches http and https addresses through one shared QNetworkAccessManager with a disk cache, and
 * turns each reply into a Result for the caller's completion. get checks the address and builds
 * the request from Options. It watches downloadProgress to abort oversized answers and reports the
 * outcome from the finished handler. isValidUtf8 is a standalone strict UTF-8 check used on byte
 * buffers.
 */
#include "platform/web/WebPageDownload.h"

#include <QCoreApplication>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPointer>
#include <QStandardPaths>

#include "platform/foundation/SharedInstances.h"
#include "platform/web/WebContentPolicy.h"

namespace {

QNetworkAccessManager& webDownloadManager()
{
    // The QPointer goes null when the reset hook deletes the manager, so the next call builds a
    // new one. The manager is parented to the application object and owns its cache.
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        auto* cache = new QNetworkDiskCache(manager);
        // Cached answers live in a 'web' folder under the application's cache location.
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
    // Each sequence: a lead byte, then as many continuation bytes (10xxxxxx) as it announces;
    // overlong forms, surrogates and code points above U+10FFFF are refused.
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        const unsigned char lead = data[i];
        int length = 0;
        char32_t point = 0;
        // Bytes below 0x80 are complete one-byte sequences.
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            // The lead byte's high bits give the sequence length, and its low bits are the first
            // bits of the code point.
            length = 2, point = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, point = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, point = lead & 0x07;
        } else {
            // A stray continuation byte (10xxxxxx), or a lead of 0xF8 or above, starts no valid
            // sequence.
            return false;
        }
        // A sequence cut off by the end of the data is refused.
        if (i + length > size)
            return false;
        for (int k = 1; k < length; ++k) {
            if ((data[i + k] & 0xC0) != 0x80)
                return false;
            point = (point << 6) | (data[i + k] & 0x3F);
        }
        // This is the smallest code point each length may encode. Example: C0 80 decodes to 0 with
        // length 2, below 0x80, so this overlong form fails. ED A0 80 decodes to 0xD800, a
        // surrogate, and fails too.
        const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (point < smallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

void WebPageDownload::get(const QUrl& url, const Options& options, QObject* context, std::function<void(const Result&)> completion)
{
    // guard tracks context. hadContext separates 'no context given', where the completion always
    // runs, from 'context destroyed', where it is skipped.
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
        // Even a refusal completes through the event loop, so completion never runs before get has
        // returned.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [finish, refused] { finish(refused); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    // The transfer timeout aborts when no data moves for timeoutMs, not after that much total
    // time.
    request.setTransferTimeout(options.timeoutMs);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, options.cacheControl);
    // Redirects are followed, except from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = webDownloadManager().get(request);
    // This shared flag lets the finished handler tell the size abort apart from other failures.
    auto tooLarge = std::make_shared<bool>(false);
    const qint64 maxBytes = options.maxBytes;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, tooLarge, maxBytes](qint64 received, qint64 total) {
        // Both the bytes received so far and the announced total are checked against maxBytes. The
        // flag makes abort run at most once.
        if (*tooLarge || (received <= maxBytes && total <= maxBytes))
            return;
        *tooLarge = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, finish, tooLarge, maxBytes] {
        Result result;
        // The status stays 0 when no HTTP answer arrived, for example after an abort or a
        // connection failure.
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (*tooLarge) {
            result.error = QStringLiteral("the answer is larger than %1 bytes").arg(maxBytes);
        } else {
            result.body = reply->readAll();
            // ok needs both no network error and a 2xx status. The error text prefers Qt's own
            // message, and falls back to the bare status.
            result.ok = reply->error() == QNetworkReply::NoError && result.status >= 200 && result.status < 300;
            if (!result.ok)
                result.error = reply->error() != QNetworkReply::NoError ? reply->errorString()
                                                                        : QStringLiteral("HTTP status %1").arg(result.status);
        }
        // deleteLater, because the reply is still in the middle of emitting finished.
        reply->deleteLater();
        finish(result);
    });
}
