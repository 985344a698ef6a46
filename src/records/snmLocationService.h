#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

#include "platform/location/AddressLookup.h"
#include "platform/location/LocationManager.h"

/// Places for records and the report: each save asks for one accurate fix (horizontal accuracy
/// below 300 m), stored with its time in snmRecordsLocationDataManager; the report asks for the
/// current place in words. One accurate fix serves every request waiting for it, then updates
/// stop; less accurate fixes are ignored.
///
/// An address request is answered exactly once, on the main thread: with the address, or with
/// none when the place cannot be had (no address service or no positioning service: at once; a
/// failure, refused access, no accurate fix within 10 s) or when a newer request replaces it.
/// The address comes from AddressLookup::shared().
///
/// The first time access is granted, a hint tells the user that finding the place may take a
/// moment ("SHOWED_LOCATION_HINT_KEY" remembers it).
/// Main thread only.
class snmLocationService : public QObject {
    Q_OBJECT
public:
    using AddressCompletion = std::function<void(const std::optional<QString>& address, const QString& error)>;

    static constexpr double kAccurateEnoughMetres = 300;
    static constexpr int kAddressTimeoutMs = 10000;
    static constexpr auto kShowedHintKey = "SHOWED_LOCATION_HINT_KEY";

    static snmLocationService& sharedService();

    /// Starts updates; the next accurate fix is stored as a recorded place.
    void saveCurrentLocation();
    /// Starts updates; the next accurate fix is turned into an address for `completion`.
    void getUserFriendlyLocation(AddressCompletion completion);

    /// "12, Main Street, Springfield": the non-empty parts in the order street number, street,
    /// town, country, joined by ", ".
    static QString addressText(const PlaceAddress& place);

    LocationAuthorizationStatus locationAccessStatus() const { return manager_.authorizationStatus(); }
    void showLocationHint();

private:
    snmLocationService();

    void locationsUpdated(const QList<LocationFix>& locations);
    void failed(const QString& error);
    void authorizationChanged(LocationAuthorizationStatus status);
    void extractAddressFromLocation(const LocationFix& fix);
    void finishAddressRequest(const std::optional<QString>& address, const QString& error);
    void stopWhenNothingWaits();

    LocationManager manager_;
    bool saveWaiting_ = false;
    AddressCompletion getLocationCompletionBlock_;
    QTimer addressTimeout_;
};
