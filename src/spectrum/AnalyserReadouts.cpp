/*
 * Turns levels into readout text. weightedReadout picks one formula by the weighting's name, binds
 * it to the recorder power, and passes it with the level and gain to
 * WeightedReadingFormulas::withMainGain. ratingReadout hands the band levels to the NR or NC
 * calculator. staleReadout builds the placeholder text.
 */
#include "spectrum/AnalyserReadouts.h"

#include <cmath>
#include <span>

#include "engine/ratings/NCCalculator.h"
#include "engine/ratings/NRCalculator.h"
#include "engine/recorder/WeightedReadingFormulas.h"

namespace AnalyserReadouts {

int dbB(int i, int p)
{
    // For example, i = -40 and p = -30 give d = 67, and 67 / 14 = 4.79 truncates to 4. The last
    // term uses integer division: (-30 + 40 + 53) / 7 = 9. The result is 67 + 4 + 9 = 80.
    const int d = i + 107;
    return d + int(float(d) / 14.0f) + (p - i + 53) / 7;
}

std::optional<QString> weightedReadout(const QString& weighting, float level, int recorderPower, int mainGainDb)
{
    // A NaN or infinite level gives no readout rather than a formatted number.
    if (!std::isfinite(level))
        return std::nullopt;
    const auto reading = [&](auto formula) {
        return WeightedReadingFormulas::withMainGain(level, mainGainDb, [&](int i) { return formula(i, recorderPower); });
    };
    if (weighting == QLatin1String("dB-A"))
        return QStringLiteral("%1 dB-A").arg(reading(WeightedReadingFormulas::dbA));
    if (weighting == QLatin1String("dB-B"))
        return QStringLiteral("%1 dB-B").arg(reading(dbB));
    if (weighting == QLatin1String("dB-C"))
        return QStringLiteral("%1 dB-C").arg(reading(WeightedReadingFormulas::dbC));
    if (weighting == QLatin1String("dB-Z"))
        return QStringLiteral("%1 dB-Z").arg(reading([](int i, int) { return WeightedReadingFormulas::dbZ(i); }));
    return std::nullopt;
}

std::optional<QString> ratingReadout(const QString& weighting, const QList<float>& bandLevels)
{
    // This is a view over the list's own data, not a copy, and it stays valid because the list is
    // a const reference held for the whole call.
    const std::span<const float> levels(bandLevels.constData(), size_t(bandLevels.size()));
    if (weighting == QLatin1String("NR"))
        return QStringLiteral("%1 NR").arg(NRCalculator::calculateWithValues(levels));
    if (weighting == QLatin1String("NC"))
        return QStringLiteral("%1 NC").arg(NCCalculator::calculateWithValues(levels));
    return std::nullopt;
}

QString staleReadout(const QString& weighting)
{
    return QStringLiteral("-- %1").arg(weighting);
}

}  // namespace AnalyserReadouts
