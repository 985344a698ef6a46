/*
 * Turns a Qt positioning source into the manager's fixes, failures and authorisation status. Each
 * manager makes its source at most once, on the first request or start, through a factory shared
 * by the whole process. ensureSource() throws out a source that cannot give a position and
 * connects the updates and errors of one that can. The updating_ flag gates the source's start and
 * stop calls and the fixes passed on, and any error from the source clears it. The status changes
 * only through setStatus(), which signals only when the value actually changes.
 */
#include "platform/location/LocationManager.h"

#include <QGeoPositionInfoSource>
#include <QLoggingCategory>

#include "platform/foundation/SharedInstances.h"

Q_LOGGING_CATEGORY(lcLocation, "sonarium.platform.location")

namespace {
QGeoPositionInfoSource* systemSource(QObject* parent)
{
    return QGeoPositionInfoSource::createDefaultSource(parent);
}

// A function-local static, so setSourceFactory() and ensureSource() share one factory that starts
// as the system default.
LocationManager::SourceFactory& sourceFactory()
{
    static LocationManager::SourceFactory factory = systemSource;
    return factory;
}

// Errors not listed here, such as an unknown source error, fall to the generic text.
QString errorText(QGeoPositionInfoSource::Error error)
{
    switch (error) {
    case QGeoPositionInfoSource::AccessError: return QStringLiteral("access to the position was refused");
    case QGeoPositionInfoSource::ClosedError: return QStringLiteral("the positioning service closed");
    case QGeoPositionInfoSource::UpdateTimeoutError: return QStringLiteral("no position came in time");
    default: return QStringLiteral("the positioning service failed");
    }
}
}  // namespace

LocationManager::LocationManager(QObject* parent) : QObject(parent) {}

LocationManager::~LocationManager() = default;

void LocationManager::setSourceFactory(SourceFactory factory)
{
    sourceFactory() = std::move(factory);
    // Each replacement registers a reset hook, so a test reset puts the system default back.
    SharedInstances::registerReset([] { sourceFactory() = systemSource; });
}

bool LocationManager::ensureSource()
{
    if (source_)
        return true;
    // One attempt per manager: after a failed attempt every later call returns false without
    // asking the factory again.
    if (sourceTried_)
        return false;
    sourceTried_ = true;
    // An empty factory means no source, which the branch below turns into Denied.
    source_ = sourceFactory() ? sourceFactory()(this) : nullptr;
    // A source can exist without a service behind it (the GeoClue 2 plugin with no GeoClue on
    // the system bus): it says so at once, by an error or by offering no positioning method,
    // and once started it would bring neither a fix nor an error.
    if (source_ && (source_->error() != QGeoPositionInfoSource::NoError
                    || source_->supportedPositioningMethods() == QGeoPositionInfoSource::NoPositioningMethods)) {
        qCWarning(lcLocation) << "The positioning source" << source_->sourceName() << "cannot give a position ("
                              << errorText(source_->error()) << "): places are not recorded";
        // source_ is a QPointer, so deleting the source leaves it null and the next check reports
        // no service.
        delete source_;
    }
    if (!source_) {
        qCWarning(lcLocation) << "No positioning service on this system: places are not recorded";
        setStatus(LocationAuthorizationStatus::Denied);
        return false;
    }
    source_->setPreferredPositioningMethods(QGeoPositionInfoSource::AllPositioningMethods);
    connect(source_, &QGeoPositionInfoSource::positionUpdated, this, &LocationManager::positionUpdated);
    connect(source_, &QGeoPositionInfoSource::errorOccurred, this, [this](QGeoPositionInfoSource::Error error) {
        if (error == QGeoPositionInfoSource::NoError)
            return;
        // A source that reports an error has stopped its updates: the next start must start it
        // again rather than take it for running.
        updating_ = false;
        // The status turns Denied before the failure signal, so a listener to didFailWithError
        // already reads Denied.
        if (error == QGeoPositionInfoSource::AccessError)
            setStatus(LocationAuthorizationStatus::Denied);
        emit didFailWithError(errorText(error));
    });
    setStatus(LocationAuthorizationStatus::AuthorizedWhenInUse);
    return true;
}

void LocationManager::setStatus(LocationAuthorizationStatus status)
{
    // Signals only on a change: a second request with the same outcome emits nothing.
    if (status_ == status)
        return;
    status_ = status;
    emit didChangeAuthorizationStatus(status);
}

void LocationManager::requestWhenInUseAuthorization()
{
    ensureSource();
}

void LocationManager::startUpdatingLocation()
{
    if (!ensureSource()) {
        emit didFailWithError(QStringLiteral("no positioning service"));
        return;
    }
    // Repeated starts while updating call startUpdates() on the source only once.
    if (updating_)
        return;
    updating_ = true;
    source_->startUpdates();
}

void LocationManager::stopUpdatingLocation()
{
    if (!updating_)
        return;
    updating_ = false;
    if (source_)
        source_->stopUpdates();
}

void LocationManager::positionUpdated(const QGeoPositionInfo& info)
{
    // Invalid fixes are dropped, and so is any fix that arrives after a stop.
    if (!updating_ || !info.isValid())
        return;
    LocationFix fix;
    fix.latitude = info.coordinate().latitude();
    fix.longitude = info.coordinate().longitude();
    if (info.hasAttribute(QGeoPositionInfo::HorizontalAccuracy))
        fix.horizontalAccuracy = info.attribute(QGeoPositionInfo::HorizontalAccuracy);
    // A fix without a time of its own is stamped with the time it arrived.
    fix.timestamp = info.timestamp().isValid() ? info.timestamp() : QDateTime::currentDateTime();
    emit didUpdateLocations({fix});
}
