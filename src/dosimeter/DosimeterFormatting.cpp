/*
 * Pure functions that turn minutes, seconds and dose shares into the row and header texts and bar
 * widths; only timeFormattedMinutes() touches fonts.
 */
#include "dosimeter/DosimeterFormatting.h"

#include "ui/Fonts.h"

QString DosimeterFormatting::timeFormattedMinutesText(qint64 minutes)
{
    if (minutes <= 59)
        return QStringLiteral("%1 min").arg(minutes);
    if (minutes % 60 == 0)
        return QStringLiteral("%1 hr").arg(minutes / 60);
    // Mixed values pad both parts to two digits, so 90 gives "01 hr 30 min", while the whole-hour
    // branch above gives "4 hr" unpadded.
    return QStringLiteral("%1 hr %2 min").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

AttributedString DosimeterFormatting::timeFormattedMinutes(qint64 minutes)
{
    const QString text = timeFormattedMinutesText(minutes);
    TextAttributes plain;
    plain.font = AppFonts::helveticaFontWithSize(9);
    AttributedString result(text, plain);
    // Bolds the first place the number's unpadded digits appear, so for "01 hr 30 min" the hour 1
    // is found inside "01".
    const auto embolden = [&](qint64 number) {
        const QString digits = QString::number(number);
        const int at = int(text.indexOf(digits));
        if (at >= 0)
            result.editAttributes(at, int(digits.size()), [](TextAttributes& run) { run.font = AppFonts::helveticaBoldFontWithSize(12); });
    };
    if (minutes <= 59) {
        embolden(minutes);
    } else {
        embolden(minutes / 60);
        if (minutes % 60 != 0)
            embolden(minutes % 60);
    }
    return result;
}

QString DosimeterFormatting::timeFormattedSeconds(qint64 seconds)
{
    const auto two = [](qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    // Under an hour only minutes and seconds are shown: 125 gives "02:05", and 3725 gives
    // "01:02:05".
    if (seconds < 3600)
        return two(seconds / 60) + QLatin1Char(':') + two(seconds % 60);
    return two(seconds / 3600) + QLatin1Char(':') + two((seconds / 60) % 60) + QLatin1Char(':') + two(seconds % 60);
}

double DosimeterFormatting::allowedWidthFactor(qint64 percent)
{
    if (percent <= 0)
        return 0;
    return percent <= 100 ? double(percent) / 100.0 : 1.0;
}

qint64 DosimeterFormatting::rowPercent(qint64 doseSeconds, qint64 allowedMinutes)
{
    if (allowedMinutes == 0)
        return 0;
    // Example: 5400 s against 60 allowed minutes is 5400 / 60 / 60 × 100 = 150. The cast
    // truncates, so 59 s against 1 minute gives 98, not 98.33.
    return static_cast<qint64>(double(doseSeconds) / 60.0 / double(allowedMinutes) * 100.0);
}
