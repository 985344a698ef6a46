#pragma once
#include <QString>

/// Texts for a record's length, from seconds (the fraction dropped).
/// Any thread.
namespace RecordDuration {

/// The stored length text of a record item array: "%02li:%02li" of the minutes within the hour
/// and the seconds (3725 s give "02:05"). Kept so that stored lists stay readable as before.
QString storedText(double seconds);

/// What screens show: "mm:ss" under one hour, "h:mm:ss" from one hour on (3725 s give
/// "1:02:05"). A negative or not finite value reads "00:00".
QString displayText(double seconds);

}  // namespace RecordDuration
