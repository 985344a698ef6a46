#pragma once
#include <QString>
#include <QtGlobal>

#include "ui/AttributedString.h"

/// Texts and widths of the dosimeter's rows and header. Main thread (fonts).
namespace DosimeterFormatting {

/// An allowance in minutes: "30 min" up to 59, "4 hr" for whole hours, else "01 hr 30 min".
QString timeFormattedMinutesText(qint64 minutes);
/// The same in Helvetica 9, with the first occurrence of the hour number and of the minute
/// number in Helvetica Bold 12 ("01 hr 30 min": the 1 and the 30).
AttributedString timeFormattedMinutes(qint64 minutes);
/// Time spent: "00:45" under an hour, else "01:02:05".
QString timeFormattedSeconds(qint64 seconds);

/// The share of a bar's full width drawn for a dose of `percent`: p / 100 up to 100 %, and the
/// whole bar above (a dose over the allowance reads as over, however far); 0 for no dose.
double allowedWidthFactor(qint64 percent);
/// trunc(dose seconds / 60 / allowed minutes × 100); 0 without an allowance.
qint64 rowPercent(qint64 doseSeconds, qint64 allowedMinutes);

}  // namespace DosimeterFormatting
