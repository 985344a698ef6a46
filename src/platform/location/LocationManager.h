#pragma once
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>

#include <cmath>
#include <functional>

class QGeoPositionInfo;
class QGeoPositionInfoSource;

/// One position fix: degrees, horizontal accuracy in metres (NaN when the source gives none) and
/// the time of the fix.
struct LocationFix {
    double latitude = 0;
    double longitude = 0;
    double horizontalAccuracy = NAN;
    QDateTime timestamp;
};

/// Whether the application may read the position. A desktop has no permission prompt of its
/// own: the positioning service (GeoClue 2) asks the user; a source that refuses access or no
/// source at all reads as Denied.
enum class LocationAuthorizationStatus { NotDetermined, Denied, AuthorizedWhenInUse };

/// The position updates of the application, over a Qt Positioning source (GeoClue 2 on a
/// desktop). Updates run from startUpdatingLocation() until stopUpdatingLocation(); each fix
/// comes through didUpdateLocations, a failure through didFailWithError, and a change of the
/// authorisation through didChangeAuthorizationStatus. A failure ends the updates: the source
/// stops on an error, so isUpdating() reads false and the next start starts it again.
///
/// The source is made by the source factory on first start: the system's default source unless
/// replaced (tests replay fixes, ReplayPositionSource). A source that cannot give a position at
/// all (it reports an error or no positioning method as soon as it is made, as the GeoClue 2
/// plugin does without GeoClue) counts as none: the status is Denied and every start fails at
/// once, instead of waiting for a fix that never comes.
/// Main thread only.
class LocationManager : public QObject {
    Q_OBJECT
public:
    using SourceFactory = std::function<QGeoPositionInfoSource*(QObject* parent)>;

    explicit LocationManager(QObject* parent = nullptr);
    ~LocationManager() override;

    /// Replaces how every manager made from now on finds its source (none: no positioning).
    /// Reset to the system's default by SharedInstances::resetAllForTesting().
    static void setSourceFactory(SourceFactory factory);

    LocationAuthorizationStatus authorizationStatus() const { return status_; }
    /// Nothing to ask on a desktop beyond making the source; announces the status it finds.
    void requestWhenInUseAuthorization();
    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdating() const { return updating_; }

signals:
    void didUpdateLocations(const QList<LocationFix>& locations);
    void didFailWithError(const QString& error);
    void didChangeAuthorizationStatus(LocationAuthorizationStatus status);

private:
    bool ensureSource();
    void setStatus(LocationAuthorizationStatus status);
    void positionUpdated(const QGeoPositionInfo& info);

    QPointer<QGeoPositionInfoSource> source_;
    bool sourceTried_ = false;
    bool updating_ = false;
    LocationAuthorizationStatus status_ = LocationAuthorizationStatus::NotDetermined;
};
