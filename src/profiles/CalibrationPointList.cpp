/*
 * Builds correction points as maps keyed by the shared key names, and a flat curve over the fixed
 * default frequency list.
 */
#include "profiles/CalibrationPointList.h"

const QList<qint64>& CalibrationPointList::defaultBandFrequencies()
{
    // A function-local static, built once on first use and shared by every caller.
    static const QList<qint64> frequencies{30, 60, 125, 250, 500, 1000, 2000, 4000, 8000, 16000, 20000};
    return frequencies;
}

QVariantMap CalibrationPointList::point(qint64 frequencyHz, qint64 volumeDb)
{
    return {{CalibrationKeys::frequencyKey, frequencyHz},
            {CalibrationKeys::levelKey, volumeDb},
            {CalibrationKeys::phaseKey, qint64(0)}};
}

QVariantList CalibrationPointList::flat()
{
    QVariantList points;
    for (const qint64 frequency : defaultBandFrequencies())
        points.append(point(frequency, 0));
    return points;
}
