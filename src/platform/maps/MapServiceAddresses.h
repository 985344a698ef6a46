#pragma once
#include <QString>

/// Where the map tiles and the addresses of places come from, and how this application
/// introduces itself to those servers.
///
/// Both addresses are stored settings; while a setting is not stored, OpenStreetMap's public
/// servers are used. A setting stored empty turns the service off. Both public servers ask
/// their users for an identifying User-Agent, caching, and modest request rates (tiles: no bulk
/// downloads, few connections; addresses: at most one request a second); MapView and
/// OnlineAddressLookup keep to that.
/// Main thread only.
namespace MapServiceAddresses {

/// Tile address template with {z}, {x} and {y}.
inline constexpr auto kTileServerKey = "MAP_TILE_SERVER_URL";
/// Attribution shown on the map for a tile server of the user's choice.
inline constexpr auto kTileAttributionKey = "MAP_TILE_ATTRIBUTION";
/// Reverse-geocoding endpoint that answers Nominatim's "/reverse" queries.
inline constexpr auto kGeocoderKey = "MAP_GEOCODER_URL";

inline constexpr auto kOpenStreetMapTiles = "https://tile.openstreetmap.org/{z}/{x}/{y}.png";
inline constexpr auto kOpenStreetMapGeocoder = "https://nominatim.openstreetmap.org/reverse";
inline constexpr auto kOpenStreetMapAttribution = "© OpenStreetMap contributors";

/// The tile address template in use; empty: no tiles.
QString tileServer();
/// The text the map must show for its tiles; empty without tiles.
QString tileAttribution();
/// The reverse-geocoding endpoint in use; empty: no addresses.
QString geocoder();
/// The credit a place name from geocoder() must carry wherever it is shown; empty unless
/// OpenStreetMap's address service names places.
QString placeNameAttribution();
/// "Sonarium/<version> (desktop sound level meter)": the User-Agent of every request.
QString userAgent();

/// Whether the public servers stand in for settings that are not stored. On by default; test
/// programs turn it off so that nothing they run reaches a host beyond 127.0.0.1.
void setPublicServersAsDefault(bool enabled);

}  // namespace MapServiceAddresses
