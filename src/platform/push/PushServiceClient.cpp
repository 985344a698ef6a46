/*
 * Builds HTTP requests from the stored endpoint and runs each one through HttpExchange on the Qt
 * thread pool, sorts the answer into Sent, Failed or Unreachable, and posts the completion back
 * through MainQueue. Every public call goes through exchange(), and an optional reader parses a
 * 2xx body into the result.
 */
#include "platform/push/PushServiceClient.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>

#include "platform/cloud/HttpExchange.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/UserDefaults.h"

namespace PushServiceClient {
namespace {

// Zero means no override; it is atomic because the test setter and exchange() may run on different
// threads.
std::atomic<int> testTimeoutMs{0};

QUrl endpointPath(const QUrl& base, const QString& path)
{
    QUrl url = base;
    QString basePath = url.path();
    if (basePath.endsWith(QLatin1Char('/')))
        basePath.chop(1);
    url.setPath(basePath + path);
    return url;
}

/// Runs one exchange off the main thread and hands its result to `completion` on the main
/// thread; `read` turns a 2xx answer's body into the result.
void exchange(QByteArray method, const QString& path, const QVariantMap& body, Completion completion,
              std::function<Result(const QByteArray&)> read = {})
{
    const QUrl base = endpoint();
    // Even here the completion is queued rather than called directly, so it runs on the main
    // thread after this call returns.
    if (base.isEmpty()) {
        MainQueue::async([completion] { completion({Outcome::Unreachable, {}, QStringLiteral("no push service endpoint is set")}); });
        return;
    }
    HttpExchange::Request request;
    request.method = std::move(method);
    request.url = endpointPath(base, path);
    request.timeoutMs = testTimeoutMs > 0 ? testTimeoutMs.load() : kTimeoutMs;
    request.maxAnswerBytes = kMaxAnswerBytes;
    if (!body.isEmpty()) {
        request.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
        request.body = QJsonDocument(QJsonObject::fromVariantMap(body)).toJson(QJsonDocument::Compact);
    }
    (void)QtConcurrent::run([request, completion, read] {
        const HttpExchange::Answer answer = HttpExchange::send(request);
        Result result;
        // A time-out or oversized answer is checked before the status and counts as Failed,
        // because a server that responded at all is reachable; status 0 means no HTTP answer came,
        // which is Unreachable.
        if (answer.timedOut || answer.tooLarge) {
            result = {Outcome::Failed, {}, answer.error};
        } else if (answer.status == 0) {
            result = {Outcome::Unreachable, {}, answer.error};
        } else if (answer.status < 200 || answer.status > 299) {
            result = {Outcome::Failed, {}, QStringLiteral("HTTP %1").arg(answer.status)};
        } else {
            // Without a reader, any 2xx answer is Sent and its body is ignored.
            result = read ? read(answer.body) : Result{Outcome::Sent, {}, {}};
        }
        MainQueue::async([completion, result] { completion(result); });
    });
}

}  // namespace

QUrl endpoint()
{
    const QUrl url(UserDefaults::standard().stringForKey(QString::fromLatin1(kEndpointKey)), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return url;
}

void setTags(const QVariantMap& tags, Completion completion)
{
    exchange("POST", QStringLiteral("/tags"), {{QStringLiteral("tags"), tags}}, std::move(completion));
}

void getTags(Completion completion)
{
    // A body that is not a JSON object is Failed; a missing or non-object "tags" value gives Sent
    // with empty tags.
    exchange("GET", QStringLiteral("/tags"), {}, std::move(completion), [](const QByteArray& body) {
        const QJsonDocument document = QJsonDocument::fromJson(body);
        if (!document.isObject())
            return Result{Outcome::Failed, {}, QStringLiteral("the tags answer is not a JSON object")};
        return Result{Outcome::Sent, document.object().value(QStringLiteral("tags")).toObject().toVariantMap(), {}};
    });
}

void setTimeoutForTesting(int milliseconds)
{
    testTimeoutMs = milliseconds;
}

void postEvent(const QString& name, const QVariantMap& attributes, Completion completion)
{
    QVariantMap body{{QStringLiteral("event"), name}};
    if (!attributes.isEmpty())
        body.insert(QStringLiteral("attributes"), attributes);
    exchange("POST", QStringLiteral("/events"), body, std::move(completion));
}

void registerDevice(const QByteArray& deviceToken, Completion completion)
{
    exchange("POST", QStringLiteral("/devices"), {{QStringLiteral("device_token"), QString::fromLatin1(deviceToken.toHex())}},
             std::move(completion));
}

}  // namespace PushServiceClient
