/*
 * Sends the attribution token at most once per installation, on a single-thread pool created on
 * first use and destroyed by the SharedInstances reset. sendAttributionDataIfNeeded reads the sent
 * flag and the endpoint on the caller's thread. It then queues attribute with a copy of the
 * current token provider. attribute asks for a token, posts it, and on a usable 2xx answer records
 * the result and sets the flag; every failure returns without setting it.
 */
#include "services/iAdAttributionService.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QThreadPool>

#include <memory>

#include "services/snmEventTracer.h"
#include "platform/cloud/HttpExchange.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/UserDefaults.h"

namespace {

Q_LOGGING_CATEGORY(lcAttribution, "sonarium.app.attribution")

std::optional<QString> platformToken(QString& error)
{
    // The default provider always fails, so with it every attempt stops at the token step.
    error = QStringLiteral("attribution tokens are unavailable on this platform");
    return std::nullopt;
}

/// The serial "iAdQueue" and the token provider, kept for the process.
struct AttributionQueue {
    AttributionQueue()
    {
        pool.setObjectName(QStringLiteral("iAdQueue"));
        // One thread makes the pool serial, so two queued attempts never post at the same time.
        pool.setMaxThreadCount(1);
    }
    // Destruction waits for queued work, so a reset blocks until any running attempt has finished.
    ~AttributionQueue() { pool.waitForDone(); }

    QThreadPool pool;
    iAdAttributionService::TokenProvider tokenProvider = platformToken;
};

std::unique_ptr<AttributionQueue> sharedQueue;

AttributionQueue& queue()
{
    if (!sharedQueue) {
        sharedQueue = std::make_unique<AttributionQueue>();
        SharedInstances::registerReset([] { sharedQueue.reset(); });
    }
    return *sharedQueue;
}

void markSent()
{
    UserDefaults& store = UserDefaults::standard();
    store.setBool(true, QString::fromLatin1(iAdAttributionService::kDataSentKey));
    store.synchronize();
}

void reportError(const QString& event, const QString& description)
{
    qCWarning(lcAttribution) << event << description;
    snmEventTracer::addAmplitudeEvent(event, {{QStringLiteral("description"), description}});
}

/// The token path, on the attribution queue.
void attribute(const iAdAttributionService::TokenProvider& tokenProvider, const QString& endpoint)
{
    QString error;
    const std::optional<QString> token = tokenProvider(error);
    if (!token) {
        qCInfo(lcAttribution) << "no attribution token:" << error;
        snmEventTracer::addAmplitudeEvent(QStringLiteral("attribution_token_error"));
        return;
    }
    // An empty endpoint returns before any request, with no error event and without setting the
    // flag.
    if (endpoint.isEmpty()) {
        qCInfo(lcAttribution) << "no attribution endpoint is configured";
        return;
    }

    HttpExchange::Request request;
    request.method = "POST";
    request.url = QUrl(endpoint);
    request.headers = {{"Content-Type", "text/plain"}};
    request.body = token->toUtf8();
    const HttpExchange::Answer answer = HttpExchange::send(request);
    if (!answer.error.isEmpty()) {
        reportError(QStringLiteral("attribution_token_error"), answer.error);
        return;
    }
    // An HTTP error is no answer about the installation: try again on a later launch.
    if (answer.status < 200 || answer.status > 299) {
        reportError(QStringLiteral("attribution_token_error"), QStringLiteral("HTTP status %1").arg(answer.status));
        return;
    }
    // An empty 2xx body is taken as no attribution: the property is sent as 0 and the flag is set.
    if (answer.body.isEmpty()) {
        snmEventTracer::sendUserProperty(0, QStringLiteral("SearchAdsInstall"));
        markSent();
        return;
    }
    QJsonParseError parseError;
    const QJsonDocument details = QJsonDocument::fromJson(answer.body, &parseError);
    // Valid JSON that is not an object, such as an array, gets its own message because the parser
    // reported no error.
    if (!details.isObject()) {
        reportError(QStringLiteral("attribution_token_error.parsing"),
                    parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                 : QStringLiteral("the answer is not an object"));
        return;
    }
    snmEventTracer::addAmplitudeEvent(QStringLiteral("SearchAds Install"), details.object().toVariantMap());
    snmEventTracer::sendUserProperty(1, QStringLiteral("SearchAdsInstall"));
    markSent();
}

}  // namespace

void iAdAttributionService::sendAttributionDataIfNeeded()
{
    const UserDefaults& store = UserDefaults::standard();
    if (store.boolForKey(QString::fromLatin1(kDataSentKey)))
        return;
    const QString endpoint = store.stringForKey(QString::fromLatin1(kEndpointURLKey));
    AttributionQueue& attribution = queue();
    // The provider is captured by value, so a later setTokenProvider does not affect an attempt
    // already queued. The flag is only checked here, so two calls before the first attempt
    // finishes queue two attempts.
    attribution.pool.start([provider = attribution.tokenProvider, endpoint] { attribute(provider, endpoint); });
}

void iAdAttributionService::setTokenProvider(TokenProvider provider)
{
    // An empty provider restores platformToken instead of being stored.
    queue().tokenProvider = provider ? std::move(provider) : platformToken;
}

void iAdAttributionService::waitUntilIdle()
{
    // Does nothing when the queue was never created, so waiting never creates one.
    if (sharedQueue)
        sharedQueue->pool.waitForDone();
}
