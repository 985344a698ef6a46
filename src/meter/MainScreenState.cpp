/*
 * Holds one lazily created MainScreenState and a replaceable clock in function-local statics. The
 * first shared() call creates the state, stamps its start date from now() and registers a reset
 * that deletes the measuring timer and clears both.
 */
#include "meter/MainScreenState.h"

#include <algorithm>

#include <memory>

#include "platform/foundation/SharedInstances.h"

namespace {
std::unique_ptr<MainScreenState>& stateSlot()
{
    static std::unique_ptr<MainScreenState> state;
    return state;
}

std::function<QDateTime()>& clockSlot()
{
    static std::function<QDateTime()> clock;
    return clock;
}
}  // namespace

MainScreenState& MainScreenState::shared()
{
    auto& slot = stateSlot();
    if (!slot) {
        slot = std::make_unique<MainScreenState>();
        slot->recordStartDate = now();
        SharedInstances::registerReset([] {
            if (stateSlot() && stateSlot()->measuringTimer)
                delete stateSlot()->measuringTimer.data();
            stateSlot().reset();
            clockSlot() = nullptr;
        });
    }
    return *slot;
}

QDateTime MainScreenState::now()
{
    return clockSlot() ? clockSlot()() : QDateTime::currentDateTime();
}

void MainScreenState::setClockForTesting(std::function<QDateTime()> clock)
{
    shared();  // registers the reset that restores the real clock
    clockSlot() = std::move(clock);
}

double MainScreenState::recordedSeconds(const QDateTime& start, const QDateTime& end) const
{
    // For example, ends 30 s apart with 5 s of gaps give 25. A negative result, such as an end
    // before the start, becomes 0.
    return std::max(0.0, start.msecsTo(end) / 1000.0 - audioGapSeconds);
}
