#include "platform/cloud/HttpExchange.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

HttpExchange::Answer HttpExchange::send(const Request& request)
{
    // A manager of its own: worker threads have no long-lived event loop to keep one in.
    QNetworkAccessManager manager;
    QNetworkRequest networkRequest(request.url);
    networkRequest.setTransferTimeout(request.timeoutMs);
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name, value);

    // A GET or HEAD goes without an upload device: an empty one would still make the transfer
    // run the upload hand-over between this thread and the network thread.
    const bool bodiless = request.body.isEmpty() && (request.method == "GET" || request.method == "HEAD");
    QNetworkReply* reply = bodiless ? manager.sendCustomRequest(networkRequest, request.method)
                                    : manager.sendCustomRequest(networkRequest, request.method, request.body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();

    Answer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.body = reply->readAll();
    bool numeric = false;
    const int retryAfter = reply->rawHeader("Retry-After").trimmed().toInt(&numeric);
    answer.retryAfterSeconds = numeric ? retryAfter : -1;
    // An HTTP error status still is an answer; only a missing answer is a transport error.
    if (answer.status == 0)
        answer.error = reply->errorString();
    return answer;
}
