#pragma once
#include <QDateTime>

#include <functional>
#include <memory>

/// A repeating timer of the hearing test; it stops when destroyed.
class HearingTestTimer {
public:
    virtual ~HearingTestTimer() = default;
};

/// The time source of the hearing test: the current date and repeating timers (the test's
/// one-second clock, the sampling while the hearing button is held, the progress bar). The
/// system clock and QTimer serve by default; tests install a clock they move by hand.
/// Main thread only.
namespace HearingTestClock {

class Source {
public:
    virtual ~Source() = default;
    virtual QDateTime now() = 0;
    /// Calls `tick` every `intervalMs` until the answered timer is destroyed.
    virtual std::unique_ptr<HearingTestTimer> scheduleRepeating(int intervalMs, std::function<void()> tick) = 0;
};

QDateTime now();
std::unique_ptr<HearingTestTimer> scheduleRepeating(int intervalMs, std::function<void()> tick);

/// Replaces the source until SharedInstances::resetAllForTesting().
void setSourceForTesting(std::shared_ptr<Source> source);

}  // namespace HearingTestClock
