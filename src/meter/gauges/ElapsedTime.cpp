/*
 * Formats seconds as two-digit minutes and seconds, dropping whole hours, so 3725 s gives "02:05".
 * Non-finite, negative or oversized input gives "00:00".
 */
#include "meter/gauges/ElapsedTime.h"

#include <cmath>
#include <limits>

QString formatElapsedTime(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0 || seconds >= static_cast<double>(std::numeric_limits<qint64>::max()))
        return QStringLiteral("00:00");
    const qint64 whole = static_cast<qint64>(seconds);
    const qint64 minutes = (whole / 60) % 60;
    const qint64 remainder = whole % 60;
    return QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(remainder, 2, 10, QLatin1Char('0'));
}
