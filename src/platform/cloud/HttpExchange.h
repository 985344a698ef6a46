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

/// The largest answer body a request takes unless it sets its own bound.
inline constexpr qint64 kDefaultMaxAnswerBytes = 4 * 1024 * 1024;

struct Request {
    QByteArray method = "GET";
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    /// The whole exchange, from sending to the last byte of the answer: a server that hangs or
    /// trickles bytes is cut off when it runs out.
    int timeoutMs = 15000;
    /// Answers with a longer body are cut off and reported as a transport failure, so a
    /// misbehaving server cannot fill memory.
    qint64 maxAnswerBytes = kDefaultMaxAnswerBytes;
};

struct Answer {
    /// HTTP status; 0 when no complete answer arrived (see `error`).
    int status = 0;
    QByteArray body;
    /// Value of the "Retry-After" header in seconds, -1 when absent or not a number.
    int retryAfterSeconds = -1;
    /// Transport failure (connection refused, time-out, answer too large, ...); empty when an
    /// answer arrived.
    QString error;
    /// The server took the request but did not finish its answer in time.
    bool timedOut = false;
    /// The answer was longer than the request's maxAnswerBytes.
    bool tooLarge = false;
};

Answer send(const Request& request);

}  // namespace HttpExchange
