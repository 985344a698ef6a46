/*
 * Drives one LocationManager for two kinds of waiting request: a place to save (saveWaiting_) and
 * an address for a completion (getLocationCompletionBlock_). Each request asks for when-in-use
 * access and starts updates. The manager's signals feed locationsUpdated, failed and
 * authorizationChanged. The first fix with horizontal accuracy under kAccurateEnoughMetres answers
 * both requests and stops updates. Every path that answers an address request takes the completion
 * out of the member before calling it, so a later fix, failure or timeout cannot call it again.
 */
#include "records/snmLocationService.h"

#include <QLoggingCategory>

#include "platform/views/ViewControllerLookup.h"
#include "services/snmEventTracer.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/location/AddressLookup.h"
#include "platform/registry/SharedInstance.h"
#include "platform/views/AlertController.h"
#include "records/snmRecordsLocationDataManager.h"

Q_LOGGING_CATEGORY(lcLocationService, "sonarium.records.location")

snmLocationService& snmLocationService::sharedService()
{
    return SharedInstance<snmLocationService>::get([] { return new snmLocationService; });
}

snmLocationService::snmLocationService()
{
    connect(&manager_, &LocationManager::didUpdateLocations, this, &snmLocationService::locationsUpdated);
    connect(&manager_, &LocationManager::didFailWithError, this, &snmLocationService::failed);
    connect(&manager_, &LocationManager::didChangeAuthorizationStatus, this, &snmLocationService::authorizationChanged);
    // Single-shot, so there is one timeout per address request; each getUserFriendlyLocation
    // restarts it.
    addressTimeout_.setSingleShot(true);
    addressTimeout_.setInterval(kAddressTimeoutMs);
    // The log shows 10 for the 10000 ms interval. Updates keep running after the timeout only
    // while a save still waits.
    connect(&addressTimeout_, &QTimer::timeout, this, [this] {
        qCInfo(lcLocationService) << "No accurate position within" << kAddressTimeoutMs / 1000 << "s: the report goes without a place";
        finishAddressRequest(std::nullopt, QStringLiteral("no accurate position in time"));
        stopWhenNothingWaits();
    });
}

void snmLocationService::saveCurrentLocation()
{
    // The flag is set before updates start, so the first accurate fix that arrives is stored.
    saveWaiting_ = true;
    manager_.requestWhenInUseAuthorization();
    manager_.startUpdatingLocation();
}

void snmLocationService::getUserFriendlyLocation(AddressCompletion completion)
{
    // The request it replaces is answered now, so no caller waits for ever.
    finishAddressRequest(std::nullopt, QStringLiteral("replaced by a newer request"));
    if (!AddressLookup::shared().isAvailable()) {
        // Without an address service no fix could become an address: nothing to wait for.
        completion(std::nullopt, QStringLiteral("no address service"));
        return;
    }
    // Stored only after the service check; the early return above leaves nothing waiting.
    getLocationCompletionBlock_ = std::move(completion);
    // The 10 s count starts when the request is made, not when access is granted.
    addressTimeout_.start();
    manager_.requestWhenInUseAuthorization();
    manager_.startUpdatingLocation();
}

void snmLocationService::locationsUpdated(const QList<LocationFix>& locations)
{
    if (locations.isEmpty())
        return;
    // Only the last fix of a batch is weighed; earlier ones in the same list are ignored even when
    // accurate.
    const LocationFix& fix = locations.last();
    // Written as a negated comparison so that a NaN accuracy is also rejected, since any
    // comparison with NaN is false. For example, 299.9 passes and 300 is skipped.
    if (!(fix.horizontalAccuracy < kAccurateEnoughMetres))
        return;
    if (getLocationCompletionBlock_)
        extractAddressFromLocation(fix);
    // The flag is cleared before storing, so one fix stores exactly one place even if more updates
    // arrive.
    if (saveWaiting_) {
        saveWaiting_ = false;
        snmRecordLocationModel place;
        place.latitude = fix.latitude;
        place.longitude = fix.longitude;
        place.locationDate = fix.timestamp;
        snmRecordsLocationDataManager::sharedInstance().addItem(place);
    }
    // Stopped unconditionally: both kinds of request are either answered or handed to the geocoder
    // by now.
    manager_.stopUpdatingLocation();
}

void snmLocationService::extractAddressFromLocation(const LocationFix& fix)
{
    // The timer stops before the slow reverse geocoding, so the timeout cannot answer this request
    // a second time.
    addressTimeout_.stop();
    // Emptying the member lets a newer request, or finishAddressRequest, proceed without calling
    // this completion.
    const AddressCompletion completion = std::exchange(getLocationCompletionBlock_, {});
    AddressLookup::shared().reverseGeocode(
        fix.latitude, fix.longitude, [completion](const std::optional<PlaceAddress>& place, const QString& error) {
            // The completion is captured by value, so it survives the member being emptied. The
            // lookup's error is passed through unchanged.
            completion(place ? std::optional<QString>(addressText(*place)) : std::nullopt, error);
        });
}

void snmLocationService::failed(const QString& error)
{
    qCWarning(lcLocationService).noquote() << QStringLiteral("didFailWithError: %1").arg(error);
    finishAddressRequest(std::nullopt, error);
    // A waiting save is dropped only when access is denied or updates have stopped. Otherwise it
    // keeps waiting for a later accurate fix.
    if (manager_.authorizationStatus() == LocationAuthorizationStatus::Denied || !manager_.isUpdating()) {
        saveWaiting_ = false;
        manager_.stopUpdatingLocation();
    }
}

void snmLocationService::authorizationChanged(LocationAuthorizationStatus status)
{
    UserDefaults& store = UserDefaults::standard();
    const QString hintKey = QString::fromLatin1(kShowedHintKey);
    if (status == LocationAuthorizationStatus::AuthorizedWhenInUse) {
        // The hint is skipped while an address request waits, and once the key exists. Because the
        // key is written on every grant, the hint shows at most once per store.
        if (!getLocationCompletionBlock_ && !store.hasStoredValue(hintKey)) {
            const QVariantMap granted{{QStringLiteral("permLocation"), QStringLiteral("granted")}};
            snmEventTracer::addAmplitudeEvent(QStringLiteral("Location access popup"), granted);
            snmEventTracer::setAmplitudeUserProperties(granted);
            showLocationHint();
        }
        store.setString(QStringLiteral("YES"), hintKey);
    } else if (status == LocationAuthorizationStatus::Denied) {
        // A refusal answers a waiting address request at once instead of leaving it to the 10 s
        // timeout.
        finishAddressRequest(std::nullopt, QStringLiteral("access to the position was refused"));
        snmEventTracer::addAmplitudeEvent(QStringLiteral("Location access popup"),
                                          {{QStringLiteral("permLocation"), QStringLiteral("not_granted")}});
    }
}

void snmLocationService::finishAddressRequest(const std::optional<QString>& address, const QString& error)
{
    // The timer is stopped even when no completion waits, so a stale timeout cannot fire later.
    addressTimeout_.stop();
    // The member is emptied before the call. A completion that starts a new request from inside
    // itself therefore keeps that new request.
    if (const AddressCompletion completion = std::exchange(getLocationCompletionBlock_, {}))
        completion(address, error);
}

void snmLocationService::stopWhenNothingWaits()
{
    // Updates run on while either request still waits.
    if (!saveWaiting_ && !getLocationCompletionBlock_)
        manager_.stopUpdatingLocation();
}

QString snmLocationService::addressText(const PlaceAddress& place)
{
    QStringList parts;
    // Empty parts are skipped, so there is no doubled separator. For example, "12", "Main Street",
    // an empty town and "France" give "12, Main Street, France".
    for (const QString& part : {place.subThoroughfare, place.thoroughfare, place.locality, place.country})
        if (!part.isEmpty())
            parts.append(part);
    return parts.join(QStringLiteral(", "));
}

void snmLocationService::showLocationHint()
{
    // The event is counted even when no screen can show the hint.
    snmEventTracer::addEvent(QStringLiteral("GeoHint"));
    ViewController* front = ViewControllerLookup::currentViewController();
    if (!front) {
        qCInfo(lcLocationService) << "No screen in front for the location hint";
        return;
    }
    // The alert has an empty title and only a Close action without a handler.
    auto* alert = new AlertController(QString(), Localization::localizedString(QStringLiteral("geopositionDelay")),
                                      AlertController::Style::Alert);
    alert->addAction({Localization::localizedString(QStringLiteral("Close")), AlertAction::Style::Cancel, {}});
    front->presentViewController(alert, true);
}
