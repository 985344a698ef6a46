#pragma once
#include <QList>

#include <memory>

#include "platform/location/LocationManager.h"

/// A positioning source that replays given fixes, for tests and demonstrations: after a start
/// it hands out one fix per turn of the event loop, in order, until the list is used up or
/// updates stop. A start can be made to fail instead (StartFailure).
/// Main thread only.
namespace ReplayPositionSource {

/// What the replaying source did, readable after the source is gone.
struct Log {
    bool running = false;  ///< updates are on
};

/// How starting the replaying source fails.
enum class StartFailure {
    None,
    RefuseAccess,       ///< every start fails with refused access
    FirstStartCloses,   ///< the first start fails as a closed service; later starts replay
    NoService,          ///< as a system plugin without its service: made with an access error and
                        ///< no positioning method, a start brings neither a fix nor an error
};

/// A source factory for LocationManager::setSourceFactory(); each source it makes replays
/// `fixes` from the first and records into `log` when given.
LocationManager::SourceFactory factory(QList<LocationFix> fixes, std::shared_ptr<Log> log = {}, StartFailure failure = StartFailure::None);

/// A fix at the given place (degrees), accuracy (metres) and time.
LocationFix fix(double latitude, double longitude, double accuracy, const QDateTime& time);

}  // namespace ReplayPositionSource
