/*
 * Routes the hearing test's clock calls to whichever Source sits in the service slot, falling back
 * to the system source through getOr. The system source answers QDateTime::currentDateTime() and
 * wraps one QTimer per repeating timer; destroying the returned HearingTestTimer stops that timer.
 * setSourceForTesting puts a test clock in the slot, and later now() and scheduleRepeating() calls
 * go to it.
 */
#include "hearing/HearingTestClock.h"

#include <QTimer>

#include "platform/registry/ServiceSlot.h"

namespace {

class QtHearingTestTimer final : public HearingTestTimer {
public:
    QtHearingTestTimer(int intervalMs, std::function<void()> tick) : timer_(new QTimer)
    {
        timer_->setInterval(intervalMs);
        // The QTimer has no QObject parent, so this wrapper alone owns it; the connection lives as
        // long as the timer.
        QObject::connect(timer_, &QTimer::timeout, [tick = std::move(tick)] { tick(); });
        timer_->start();
    }
    // A tick may drop its own timer (the test's end stops the clock): the QTimer goes only
    // once its signal has returned.
    ~QtHearingTestTimer() override
    {
        timer_->stop();
        timer_->deleteLater();
    }

private:
    QTimer* timer_;
};

class SystemHearingTestClock final : public HearingTestClock::Source {
public:
    QDateTime now() override { return QDateTime::currentDateTime(); }
    std::unique_ptr<HearingTestTimer> scheduleRepeating(int intervalMs, std::function<void()> tick) override
    {
        return std::make_unique<QtHearingTestTimer>(intervalMs, std::move(tick));
    }
};

HearingTestClock::Source& hearingTestClockSource()
{
    return ServiceSlot<HearingTestClock::Source>::getOr<SystemHearingTestClock>();
}

}  // namespace

QDateTime HearingTestClock::now()
{
    return hearingTestClockSource().now();
}

std::unique_ptr<HearingTestTimer> HearingTestClock::scheduleRepeating(int intervalMs, std::function<void()> tick)
{
    return hearingTestClockSource().scheduleRepeating(intervalMs, std::move(tick));
}

void HearingTestClock::setSourceForTesting(std::shared_ptr<Source> source)
{
    ServiceSlot<Source>::set(std::move(source));
}
