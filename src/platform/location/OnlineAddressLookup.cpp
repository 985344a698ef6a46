#include "platform/location/OnlineAddressLookup.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QUrlQuery>

#include "platform/foundation/MainQueue.h"
#include "platform/maps/MapServiceAddresses.h"

Q_LOGGING_CATEGORY(lcAddressLookup, "sonarium.platform.location.address")

namespace {
/// Four decimals of a degree: about 11 m, closer than a fix used for an address is accurate.
QString addressCacheKey(double latitude, double longitude)
{
    return QStringLiteral("%1,%2").arg(latitude, 0, 'f', 4).arg(longitude, 0, 'f', 4);
}

QString firstPresent(const QJsonObject& address, std::initializer_list<const char*> names)
{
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
        MainQueue::async([completion = std::move(completion), place = *cached] { completion(place, QString()); });
        return;
    }
    if (!isAvailable()) {
        MainQueue::async([completion = std::move(completion)] { completion(std::nullopt, QStringLiteral("no address service")); });
        return;
    }
    queue_.append({key, latitude, longitude, std::move(completion)});
    sendNext();
}

void OnlineAddressLookup::sendNext()
{
    if (requestInFlight_ || queue_.isEmpty() || spacing_.isActive())
        return;
    if (sinceLastRequest_.isValid() && sinceLastRequest_.elapsed() < kMinimumRequestSpacingMs) {
        spacing_.start(int(kMinimumRequestSpacingMs - sinceLastRequest_.elapsed()));
        return;
    }
    const Pending pending = queue_.takeFirst();
    // An answer cached while this one waited in the queue needs no request.
    if (const auto cached = cache_.constFind(pending.cacheKey); cached != cache_.constEnd()) {
        pending.completion(*cached, QString());
        sendNext();
        return;
    }

    QUrl url(MapServiceAddresses::geocoder());
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("format"), QStringLiteral("jsonv2"));
    query.addQueryItem(QStringLiteral("addressdetails"), QStringLiteral("1"));
    query.addQueryItem(QStringLiteral("lat"), QString::number(pending.latitude, 'f', 6));
    query.addQueryItem(QStringLiteral("lon"), QString::number(pending.longitude, 'f', 6));
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, MapServiceAddresses::userAgent());
    request.setRawHeader("Accept-Language", QLocale().bcp47Name().toUtf8());
    request.setTransferTimeout(kRequestTimeoutMs);

    requestInFlight_ = true;
    sinceLastRequest_.start();
    QNetworkReply* reply = network_.get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, pending] {
        reply->deleteLater();
        requestInFlight_ = false;
        const QByteArray body = reply->readAll();
        if (reply->error() != QNetworkReply::NoError) {
            qCWarning(lcAddressLookup) << "No address for the place:" << reply->errorString();
            pending.completion(std::nullopt, reply->errorString());
        } else if (const std::optional<PlaceAddress> place = placeFromAnswer(body)) {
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
