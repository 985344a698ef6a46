#pragma once
#include <QString>

/// The elapsed-time text of the gauges: the whole seconds S of `seconds` (cut toward zero) as
/// "%02d:%02d" of the minutes within the hour ((S / 60) mod 60) and the seconds (S mod 60).
/// Hours are not shown: 3725 s reads "02:05". A negative, infinite or out-of-range value reads
/// "00:00". Any thread.
QString formatElapsedTime(double seconds);
