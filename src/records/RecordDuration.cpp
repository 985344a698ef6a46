/*
 * Turns seconds into length texts, all counted through wholeSeconds().
 */
#include "records/RecordDuration.h"

#include <cmath>

qint64 RecordDuration::wholeSeconds(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0 || seconds > 1e12)
        return 0;
    return qint64(std::llround(seconds));
}

QString RecordDuration::storedText(double seconds)
{
    const qint64 s = wholeSeconds(seconds);
    // s / 60 - (s / 3600) * 60 drops whole hours from the minutes: 3725 s gives 62 - 60 = 2.
    return QString::asprintf("%02lld:%02lld", s / 60 - (s / 3600) * 60, s % 60);
}

QString RecordDuration::displayText(double seconds)
{
    const qint64 s = wholeSeconds(seconds);
    if (s < 3600)
        return QString::asprintf("%02lld:%02lld", s / 60, s % 60);
    return QString::asprintf("%lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
}
