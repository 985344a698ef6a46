/*
 * Keeps an optional replacement clock behind a mutex. now() copies it out under the lock and calls
 * it, or the system clock when none is set; setForTesting() swaps it and registers a reset that
 * empties it again.
 */
#include "dosimeter/DosimeterClock.h"

#include <QMutex>

#include "platform/foundation/SharedInstances.h"

namespace {

QMutex& dosimeterClockMutex()
{
    static QMutex mutex;
    return mutex;
}

std::function<QDateTime()>& dosimeterClockSlot()
{
    static std::function<QDateTime()> clock;
    return clock;
}

}  // namespace

QDateTime DosimeterClock::now()
{
    // The clock is copied out so it runs with the mutex released; a clock that itself called now()
    // would otherwise block on the non-recursive QMutex.
    std::function<QDateTime()> clock;
    {
        QMutexLocker lock(&dosimeterClockMutex());
        clock = dosimeterClockSlot();
    }
    return clock ? clock() : QDateTime::currentDateTime();
}

void DosimeterClock::setForTesting(std::function<QDateTime()> clock)
{
    QMutexLocker lock(&dosimeterClockMutex());
    dosimeterClockSlot() = std::move(clock);
    SharedInstances::registerReset([] {
        QMutexLocker resetLock(&dosimeterClockMutex());
        dosimeterClockSlot() = nullptr;
    });
}
