/*
 * Resolves the tile and address servers from stored settings, falling back to public defaults that
 * a process-wide switch can turn off.
 */
#include "platform/maps/MapServiceAddresses.h"

#include <QCoreApplication>

#include "platform/foundation/UserDefaults.h"

namespace {
bool& publicServersAsDefault()
{
    static bool enabled = true;
    return enabled;
}

/// The stored setting `key`, or `publicDefault` while none is stored.
QString storedOr(const char* key, const char* publicDefault)
{
    const QString name = QString::fromLatin1(key);
    UserDefaults& store = UserDefaults::standard();
    // A stored value is trimmed, and a value stored empty stays empty, which turns the service
    // off.
    if (store.hasStoredValue(name))
        return store.stringForKey(name).trimmed();
    // With the public defaults off, an unset key also reads as empty, so no service is used.
    return publicServersAsDefault() ? QString::fromUtf8(publicDefault) : QString();
}
}  // namespace

QString MapServiceAddresses::tileServer()
{
    return storedOr(kTileServerKey, kOpenStreetMapTiles);
}

QString MapServiceAddresses::tileAttribution()
{
    const QString server = tileServer();
    if (server.isEmpty())
        return {};
    if (server == QLatin1String(kOpenStreetMapTiles))
        return QString::fromUtf8(kOpenStreetMapAttribution);
    // A tile server of the user's choice takes its credit from the stored attribution setting.
    return UserDefaults::standard().stringForKey(QString::fromLatin1(kTileAttributionKey));
}

QString MapServiceAddresses::geocoder()
{
    return storedOr(kGeocoderKey, kOpenStreetMapGeocoder);
}

QString MapServiceAddresses::placeNameAttribution()
{
    // The comparison is with the trimmed setting, so only an exact match of the public address
    // carries the credit.
    return geocoder() == QLatin1String(kOpenStreetMapGeocoder) ? QString::fromUtf8(kOpenStreetMapAttribution) : QString();
}

QString MapServiceAddresses::userAgent()
{
    return QStringLiteral("Sonarium/%1 (desktop sound level meter)").arg(QCoreApplication::applicationVersion());
}

void MapServiceAddresses::setPublicServersAsDefault(bool enabled)
{
    publicServersAsDefault() = enabled;
}
