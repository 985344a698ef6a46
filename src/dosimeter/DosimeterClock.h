#pragma once
#include <QDateTime>

#include <functional>

/// The wall clock of the dosimeter: the dose store decides by it which day its tables belong to,
/// and the noise alert dates its notification by it. Tests replace it to cross midnight or
/// to run an alert without waiting.
/// now() from any thread; setForTesting() on the main thread before the dosimeter runs.
namespace DosimeterClock {
QDateTime now();
/// `clock` answers the time from now on (cleared between tests); an empty one restores the
/// system clock.
void setForTesting(std::function<QDateTime()> clock);
}  // namespace DosimeterClock
