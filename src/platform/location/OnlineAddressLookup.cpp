/*
 * Answers reverse-geocoding requests from a cache, or by queueing them for the configured address
 * server. reverseGeocode() answers from the cache or with an error on a later turn; otherwise it
 * queues the lookup together with the server in use at that moment and calls sendNext().
 * sendNext() sends each queued lookup whose server is idle and whose spacing has passed, and arms
 * a single-shot timer for the soonest turn among the rest. Every finished reply calls sendNext()
 * again, so the queue drains without polling. Only successful answers are cached, so a failed
 * place is asked again next time.
 */
#include "platform/location/OnlineAddressLookup.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QUrlQuery>

#include <algorithm>

#include "platform/foundation/MainQueue.h"
#include "platform/maps/BoundedReply.h"
#include "platform/maps/MapServiceAddresses.h"

Q_LOGGING_CATEGORY(lcAddressLookup, "sonarium.platform.location.address")

namespace {
/// Four decimals of a degree: about 11 m, closer than a fix used for an address is accurate.
QString addressCacheKey(double latitude, double longitude)
{
    // Example: 48.858370, 2.294481 becomes "48.8584,2.2945", so fixes that round to the same cell
    // share one answer.
    return QStringLiteral("%1,%2").arg(latitude, 0, 'f', 4).arg(longitude, 0, 'f', 4);
}

QString firstPresent(const QJsonObject& address, std::initializer_list<const char*> names)
{
    // Names are tried in order and the first non-empty trimmed value wins; for example, an answer
    // with only "town" gives the town as the locality.
    for (const char* name : names) {
        const QString value = address.value(QLatin1String(name)).toString().trimmed();
        if (!value.isEmpty())
            return value;
    }
    return {};
}
}  // namespace

OnlineAddressLookup::OnlineAddressLookup()
{
    spacing_.setSingleShot(true);
    // The timer is single-shot, and sendNext() restarts it only while some server still has to
    // wait.
    connect(&spacing_, &QTimer::timeout, this, &OnlineAddressLookup::sendNext);
}

bool OnlineAddressLookup::isAvailable() const
{
    return !MapServiceAddresses::geocoder().isEmpty();
}

void OnlineAddressLookup::reverseGeocode(double latitude, double longitude, Completion completion)
{
    const QString key = addressCacheKey(latitude, longitude);
    if (const auto cached = cache_.constFind(key); cached != cache_.constEnd()) {
        // Even a cached answer goes through MainQueue::async instead of a direct call, so the
        // completion never runs inside this call.
        MainQueue::async([completion = std::move(completion), place = *cached] { completion(place, QString()); });
        return;
    }
    if (!isAvailable()) {
        MainQueue::async([completion = std::move(completion)] { completion(std::nullopt, QStringLiteral("no address service")); });
        return;
    }
    // The server is fixed here, so changing the setting later does not redirect lookups already
    // queued.
    queue_.append({key, MapServiceAddresses::geocoder(), latitude, longitude, std::move(completion)});
    sendNext();
}

void OnlineAddressLookup::sendNext()
{
    // Each server keeps its own spacing and its own single request in flight.
    qint64 soonestTurnMs = -1;
    for (qsizetype i = 0; i < queue_.size();) {
        const QString server = queue_.at(i).server;
        if (serversAnswering_.contains(server)) {
            ++i;
            continue;
        }
        if (const auto last = sinceLastRequest_.constFind(server);
            last != sinceLastRequest_.constEnd() && last->elapsed() < kMinimumRequestSpacingMs) {
            // Example: the last request to this server went out 400 ms ago, so it waits 600 ms;
            // the shortest wait across all servers is kept.
            const qint64 wait = kMinimumRequestSpacingMs - last->elapsed();
            soonestTurnMs = soonestTurnMs < 0 ? wait : std::min(soonestTurnMs, wait);
            ++i;
            continue;
        }
        // takeAt() shifts the next entry into index i, which is why i is not advanced on this
        // path.
        const Pending pending = queue_.takeAt(i);
        // An answer cached while this one waited in the queue needs no request.
        if (const auto cached = cache_.constFind(pending.cacheKey); cached != cache_.constEnd()) {
            const PlaceAddress place = *cached;
            MainQueue::async([completion = pending.completion, place] { completion(place, QString()); });
            continue;
        }
        send(pending);
    }
    // The timer is restarted only if it is idle or would fire later than needed, so an earlier
    // turn is never put off.
    if (soonestTurnMs >= 0 && (!spacing_.isActive() || spacing_.remainingTime() > soonestTurnMs))
        spacing_.start(int(soonestTurnMs));
}

void OnlineAddressLookup::send(const Pending& pending)
{
    QUrl url(pending.server);
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("format"), QStringLiteral("jsonv2"));
    query.addQueryItem(QStringLiteral("addressdetails"), QStringLiteral("1"));
    // Six decimals (about 0.1 m) are far finer than the cache key's rounding.
    query.addQueryItem(QStringLiteral("lat"), QString::number(pending.latitude, 'f', 6));
    query.addQueryItem(QStringLiteral("lon"), QString::number(pending.longitude, 'f', 6));
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, MapServiceAddresses::userAgent());
    // The server is asked for names in the language of the default locale.
    request.setRawHeader("Accept-Language", QLocale().bcp47Name().toUtf8());

    // The server is marked busy and its spacing clock restarted before the request goes out, so
    // the spacing is measured from the send.
    serversAnswering_.insert(pending.server);
    sinceLastRequest_[pending.server].start();
    QNetworkReply* reply = network_.get(request);
    BoundedReply::bound(reply, kMaxAnswerBytes, kRequestTimeoutMs);
    connect(reply, &QNetworkReply::finished, this, [this, reply, pending] {
        reply->deleteLater();
        // The server is freed before the completion and sendNext() run, so its next lookup waits
        // only for the spacing.
        serversAnswering_.remove(pending.server);
        if (const QString failure = BoundedReply::failure(reply); !failure.isEmpty()) {
            qCWarning(lcAddressLookup).noquote() << "No address for the place from" << pending.server << ":" << failure;
            pending.completion(std::nullopt, failure);
        } else if (const std::optional<PlaceAddress> place = placeFromAnswer(reply->readAll())) {
            cache_.insert(pending.cacheKey, *place);
            pending.completion(place, QString());
        } else {
            qCWarning(lcAddressLookup) << "The address service's answer holds no address";
            pending.completion(std::nullopt, QStringLiteral("no address in the answer"));
        }
        sendNext();
    });
}

std::optional<PlaceAddress> OnlineAddressLookup::placeFromAnswer(const QByteArray& json)
{
    // Unparsable JSON or a missing "address" gives an empty object, so every part comes out empty
    // and no place is returned.
    const QJsonObject address = QJsonDocument::fromJson(json).object().value(QLatin1String("address")).toObject();
    PlaceAddress place;
    place.subThoroughfare = firstPresent(address, {"house_number"});
    place.thoroughfare = firstPresent(address, {"road", "pedestrian", "footway", "path", "square"});
    place.locality = firstPresent(address, {"city", "town", "village", "hamlet", "municipality"});
    place.country = firstPresent(address, {"country"});
    if (place.subThoroughfare.isEmpty() && place.thoroughfare.isEmpty() && place.locality.isEmpty() && place.country.isEmpty())
        return std::nullopt;
    return place;
}
