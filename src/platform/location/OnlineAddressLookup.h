#pragma once
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSet>
#include <QTimer>

#include "platform/location/AddressLookup.h"

/// Reverse geocoding through a Nominatim service (MapServiceAddresses::geocoder(): the stored
/// setting, OpenStreetMap's public server when none is stored; empty: unavailable, every answer
/// is "no place").
///
/// Keeps to the public server's usage policy: every request carries the application's
/// User-Agent, requests to one server go out one at a time and at least
/// kMinimumRequestSpacingMs apart (later ones queue), and answers are cached for the life of
/// the lookup by position rounded to about 11 m, so asking again for the same place sends
/// nothing. Each server has its own turn: a slow server holds only the lookups sent to it, not
/// those to a server set since. A request without a complete answer within kRequestTimeoutMs,
/// an answer over kMaxAnswerBytes (cut off as soon as that shows), or a failed or unreadable
/// answer gives no place (logged).
/// Main thread only.
class OnlineAddressLookup : public QObject, public AddressLookup {
    Q_OBJECT
public:
    static constexpr int kMinimumRequestSpacingMs = 1000;
    static constexpr int kRequestTimeoutMs = 8000;
    /// An address answer is about a kilobyte; far more is not an address.
    static constexpr qint64 kMaxAnswerBytes = 256 * 1024;

    OnlineAddressLookup();

    bool isAvailable() const override;
    void reverseGeocode(double latitude, double longitude, Completion completion) override;

    /// The address parts of a Nominatim "jsonv2" answer with address details; none when the
    /// answer holds no address.
    static std::optional<PlaceAddress> placeFromAnswer(const QByteArray& json);

private:
    struct Pending {
        QString cacheKey;
        QString server;  ///< the address service in use when the lookup was asked
        double latitude = 0;
        double longitude = 0;
        Completion completion;
    };

    void sendNext();
    void send(const Pending& pending);

    QNetworkAccessManager network_;
    QList<Pending> queue_;
    QSet<QString> serversAnswering_;                 // one request in flight per server
    QHash<QString, QElapsedTimer> sinceLastRequest_;  // by server
    QTimer spacing_;
    QHash<QString, PlaceAddress> cache_;
};
