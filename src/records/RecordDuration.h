#pragma once
#include <QString>

/// Texts for a record's length, from seconds. Every text of a length (the list, the detail
/// screen, the stored list, the noise report) counts its whole seconds with wholeSeconds(), so a
/// record reads the same length everywhere.
/// Any thread.
namespace RecordDuration {

/// `seconds` rounded to the nearest whole second (a half rounds up): the audio file and the
/// measuring clock give the same length to a fraction of a second, which a dropped fraction
/// would turn into a whole second whenever one of them falls just short of it (29.96 s is
/// 30 s long). A negative, not finite or absurdly large value counts 0.
qint64 wholeSeconds(double seconds);

/// The stored length text of a record item array: "%02li:%02li" of the minutes within the hour
/// and the seconds (3725 s give "02:05"). Kept so that stored lists stay readable as before.
QString storedText(double seconds);

/// What screens show: "mm:ss" under one hour, "h:mm:ss" from one hour on (3725 s give
/// "1:02:05"). A negative or not finite value reads "00:00".
QString displayText(double seconds);

}  // namespace RecordDuration
