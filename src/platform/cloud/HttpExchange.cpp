#include "platform/cloud/HttpExchange.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

/// Why an exchange was cut off before its answer finished.
enum class CutOff { None, TimedOut, TooLarge };

}  // namespace

HttpExchange::Answer HttpExchange::send(const Request& request)
{
    // A manager of its own: worker threads have no long-lived event loop to keep one in.
    QNetworkAccessManager manager;
    QNetworkRequest networkRequest(request.url);
    // The transfer time-out catches a silent server early; the deadline below also catches one
    // that keeps sending a byte now and then.
    networkRequest.setTransferTimeout(request.timeoutMs);
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name, value);

    // A GET or HEAD goes without an upload device: an empty one would still make the transfer
    // run the upload hand-over between this thread and the network thread.
    const bool bodiless = request.body.isEmpty() && (request.method == "GET" || request.method == "HEAD");
    QNetworkReply* reply = bodiless ? manager.sendCustomRequest(networkRequest, request.method)
                                    : manager.sendCustomRequest(networkRequest, request.method, request.body);

    CutOff cutOff = CutOff::None;
    QByteArray body;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, [&] {
        cutOff = CutOff::TimedOut;
        reply->abort();
    });
    // Read as the bytes come so the bound holds whatever the server announces (or does not).
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        if (cutOff != CutOff::None)
            return;
        if (body.size() + reply->bytesAvailable() > request.maxAnswerBytes) {
            cutOff = CutOff::TooLarge;
            reply->abort();
            return;
        }
        body += reply->readAll();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) {
        deadline.start(request.timeoutMs);
        loop.exec();
    }

    Answer answer;
    switch (cutOff) {
    case CutOff::TimedOut:
        answer.timedOut = true;
        answer.error = QStringLiteral("no complete answer within %1 ms").arg(request.timeoutMs);
        return answer;
    case CutOff::TooLarge:
        answer.tooLarge = true;
        answer.error = QStringLiteral("the answer is larger than %1 bytes").arg(request.maxAnswerBytes);
        return answer;
    case CutOff::None:
        break;
    }
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (body.size() + reply->bytesAvailable() > request.maxAnswerBytes) {
        answer.status = 0;
        answer.tooLarge = true;
        answer.error = QStringLiteral("the answer is larger than %1 bytes").arg(request.maxAnswerBytes);
        return answer;
    }
    answer.body = body + reply->readAll();
    bool numeric = false;
    const int retryAfter = reply->rawHeader("Retry-After").trimmed().toInt(&numeric);
    answer.retryAfterSeconds = numeric ? retryAfter : -1;
    // An HTTP error status still is an answer; only a missing answer is a transport error.
    if (answer.status == 0) {
        answer.error = reply->errorString();
        // The transfer time-out also ends a silent server's exchange.
        answer.timedOut = reply->error() == QNetworkReply::OperationCanceledError
                          || reply->error() == QNetworkReply::TimeoutError;
    }
    return answer;
}
