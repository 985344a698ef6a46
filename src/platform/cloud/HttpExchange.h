#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

/// One HTTP request/answer, carried out synchronously on the calling worker thread (the cloud
/// client's queue, the attribution queue). Never call it on the main thread: it blocks until
/// the answer or the time-out.
namespace HttpExchange {

struct Request {
    QByteArray method = "GET";
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    int timeoutMs = 15000;
};

struct Answer {
    /// HTTP status; 0 when no answer arrived (see `error`).
    int status = 0;
    QByteArray body;
    /// Value of the "Retry-After" header in seconds, -1 when absent or not a number.
    int retryAfterSeconds = -1;
    /// Transport failure (connection refused, time-out, ...); empty when an answer arrived.
    QString error;
};

Answer send(const Request& request);

}  // namespace HttpExchange
