#include "dosimeter/DosimeterClock.h"

#include <QMutex>

#include "platform/foundation/SharedInstances.h"

namespace {

QMutex& clockMutex()
{
    static QMutex mutex;
    return mutex;
}

std::function<QDateTime()>& clockSlot()
{
    static std::function<QDateTime()> clock;
    return clock;
}

}  // namespace

QDateTime DosimeterClock::now()
{
    std::function<QDateTime()> clock;
    {
        QMutexLocker lock(&clockMutex());
        clock = clockSlot();
    }
    return clock ? clock() : QDateTime::currentDateTime();
}

void DosimeterClock::setForTesting(std::function<QDateTime()> clock)
{
    QMutexLocker lock(&clockMutex());
    clockSlot() = std::move(clock);
    SharedInstances::registerReset([] {
        QMutexLocker resetLock(&clockMutex());
        clockSlot() = nullptr;
    });
}
