/*
 * Cuts off network replies that grow too large or take too long, by aborting them and storing the
 * reason as a dynamic property on the reply. bound() attaches the size checks and a deadline
 * timer. Once the reply has finished, refusal() and failure() read the stored reason.
 */
#include "platform/maps/BoundedReply.h"

#include <QNetworkReply>
#include <QTimer>

namespace BoundedReply {

namespace {
constexpr auto kBoundReplyRefusalProperty = "sonariumBoundRefusal";

void refuseBoundReply(QNetworkReply* reply, const QString& why)
{
    // A finished or already refused reply is left alone, so the first reason stands and abort() is
    // not called twice.
    if (reply->isFinished() || !refusal(reply).isEmpty())
        return;
    reply->setProperty(kBoundReplyRefusalProperty, why);
    reply->abort();  // emits finished; the caller's handler reads the refusal
}
}  // namespace

void bound(QNetworkReply* reply, qint64 maxBytes, int timeLimitMs)
{
    const QString tooLarge = QStringLiteral("the answer is larger than %1 bytes").arg(maxBytes);
    // Each lambda uses the reply as its context object, so the connections end when the reply is
    // destroyed.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes, tooLarge] {
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        if (announced.isValid() && announced.toLongLong() > maxBytes)
            refuseBoundReply(reply, tooLarge);
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, maxBytes, tooLarge](qint64 received, qint64) {
        if (received > maxBytes)
            refuseBoundReply(reply, tooLarge);
    });
    // The timer is a child of the reply, so it is destroyed with the reply, and it stops when the
    // reply finishes.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply, timeLimitMs] {
        refuseBoundReply(reply, QStringLiteral("no complete answer within %1 ms").arg(timeLimitMs));
    });
    QObject::connect(reply, &QNetworkReply::finished, deadline, &QTimer::stop);
    deadline->start(timeLimitMs);
}

QString refusal(const QNetworkReply* reply)
{
    return reply->property(kBoundReplyRefusalProperty).toString();
}

QString failure(const QNetworkReply* reply)
{
    if (const QString refused = refusal(reply); !refused.isEmpty())
        return refused;
    return reply->error() == QNetworkReply::NoError ? QString() : reply->errorString();
}

}  // namespace BoundedReply
