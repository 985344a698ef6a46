/*
 * Implements ReplayPositionSource with a Qt positioning source that emits the given fixes one per
 * event-loop turn, through zero-delay single-shot timers. A start either begins a chain of
 * replayNext() calls, or, depending on StartFailure, reports an error on the next turn or stays
 * silent. stopUpdates() clears the log's running flag, and the chain ends at its next turn.
 */
#include "platform/location/ReplayPositionSource.h"

#include <QGeoPositionInfoSource>
#include <QTimer>

namespace {

class ReplayingSource : public QGeoPositionInfoSource {
    Q_OBJECT
public:
    ReplayingSource(QList<LocationFix> fixes, std::shared_ptr<ReplayPositionSource::Log> log,
                    ReplayPositionSource::StartFailure failure, QObject* parent)
        : QGeoPositionInfoSource(parent), fixes_(std::move(fixes)), log_(std::move(log)), failure_(failure)
    {
        // Without a given log the source keeps one of its own, so the code below can always write
        // to log_.
        if (!log_)
            log_ = std::make_shared<ReplayPositionSource::Log>();
        // An error present at creation makes LocationManager discard this source before it is ever
        // started.
        if (failure_ == ReplayPositionSource::StartFailure::NoService)
            error_ = AccessError;
    }

    QGeoPositionInfo lastKnownPosition(bool) const override { return last_; }
    PositioningMethods supportedPositioningMethods() const override
    {
        return failure_ == ReplayPositionSource::StartFailure::NoService ? NoPositioningMethods : AllPositioningMethods;
    }
    int minimumUpdateInterval() const override { return 0; }
    Error error() const override { return error_; }

    void startUpdates() override
    {
        using ReplayPositionSource::StartFailure;
        if (failure_ == StartFailure::NoService) {
            error_ = NoError;  // and nothing ever comes
            return;
        }
        if (failure_ != StartFailure::None) {
            error_ = failure_ == StartFailure::RefuseAccess ? AccessError : ClosedError;
            if (failure_ == StartFailure::FirstStartCloses)
                failure_ = StartFailure::None;
            // The error is emitted on the next turn, as a real source would, with the value
            // captured at this start.
            QTimer::singleShot(0, this, [this, error = error_] { emit errorOccurred(error); });
            return;
        }
        // A start while replaying does not begin a second chain of replayNext() calls.
        if (log_->running)
            return;
        log_->running = true;
        QTimer::singleShot(0, this, &ReplayingSource::replayNext);
    }

    void stopUpdates() override { log_->running = false; }

    void requestUpdate(int) override
    {
        log_->running = true;
        QTimer::singleShot(0, this, [this] {
            replayOne();
            log_->running = false;
        });
    }

private:
    static QGeoPositionInfo info(const LocationFix& fix)
    {
        QGeoPositionInfo position(QGeoCoordinate(fix.latitude, fix.longitude), fix.timestamp);
        // A NaN accuracy leaves the attribute unset, and LocationManager reads that back as NaN.
        if (!std::isnan(fix.horizontalAccuracy))
            position.setAttribute(QGeoPositionInfo::HorizontalAccuracy, fix.horizontalAccuracy);
        return position;
    }

    void replayOne()
    {
        if (next_ >= fixes_.size())
            return;
        // next_ is kept across a stop, so a later start carries on from the next fix not yet
        // played.
        last_ = info(fixes_[next_++]);
        emit positionUpdated(last_);
    }

    void replayNext()
    {
        if (!log_->running || next_ >= fixes_.size())
            return;
        replayOne();
        QTimer::singleShot(0, this, &ReplayingSource::replayNext);
    }

    QList<LocationFix> fixes_;
    std::shared_ptr<ReplayPositionSource::Log> log_;
    ReplayPositionSource::StartFailure failure_;
    qsizetype next_ = 0;
    QGeoPositionInfo last_;
    Error error_ = NoError;
};

}  // namespace

LocationManager::SourceFactory ReplayPositionSource::factory(QList<LocationFix> fixes, std::shared_ptr<Log> log,
                                                            StartFailure failure)
{
    return [fixes, log, failure](QObject* parent) -> QGeoPositionInfoSource* {
        // Each source gets its own copy of the fixes and its own position, starting from the first
        // fix.
        return new ReplayingSource(fixes, log, failure, parent);
    };
}

LocationFix ReplayPositionSource::fix(double latitude, double longitude, double accuracy, const QDateTime& time)
{
    return LocationFix{latitude, longitude, accuracy, time};
}

#include "ReplayPositionSource.moc"
