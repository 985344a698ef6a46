#pragma once
#include <QByteArray>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <functional>

class QObject;

/// Downloads of web pages and pictures for the content screens, over the application's one
/// network access manager. Only http and https addresses are fetched; anything else fails at
/// once without a request.
/// Main thread only; completions run on the main thread.
namespace WebPageDownload {

struct Result {
    bool ok = false;      ///< a 2xx answer arrived
    int status = 0;       ///< HTTP status, 0 without an answer
    QByteArray body;
    QString error;        ///< why it failed; empty when ok
};

struct Options {
    int timeoutMs = 30000;
    /// AlwaysNetwork reloads ignoring every cache (help pages); PreferCache uses the disk cache
    /// (pictures).
    QNetworkRequest::CacheLoadControl cacheControl = QNetworkRequest::AlwaysNetwork;
    /// A larger answer (announced or received) is cut off and fails: a server, or an address
    /// from a push message, must not make the application hold unbounded data.
    qint64 maxBytes = 16LL * 1024 * 1024;
};

/// Starts a GET of `url`; `completion` runs once. When `context` is destroyed first, the
/// completion does not run.
void get(const QUrl& url, const Options& options, QObject* context, std::function<void(const Result&)> completion);

/// True when `bytes` are valid UTF-8.
bool isValidUtf8(const QByteArray& bytes);

}  // namespace WebPageDownload
