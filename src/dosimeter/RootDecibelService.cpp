/*
 * Files a whole-dB level into its standard's row by scanning that standard's band tops, and
 * weights time spent above the top row by the standard's exchange rate.
 */
#include "dosimeter/RootDecibelService.h"

#include <cmath>

namespace {

/// The highest level of each band but the last, row by row.
constexpr std::array<qint64, RootDecibelService::kRowCount - 1> kOshaBandTops = {87, 92, 97, 102, 107, 112};
constexpr std::array<qint64, RootDecibelService::kRowCount - 1> kNioshBandTops = {82, 86, 89, 92, 95, 98};

}  // namespace

qint64 RootDecibelService::bandKey(NoiseStandard standard, qint64 level)
{
    const auto& tops = standard == NoiseStandard::OSHA ? kOshaBandTops : kNioshBandTops;
    const auto& keys = typesOf(standard);
    // The tops ascend, so the first top at or above the level picks the row: OSHA 93 passes 87 and
    // 92 and stops at 97, giving key 95.
    for (size_t i = 0; i < tops.size(); ++i) {
        if (level <= tops[i])
            return keys[i];
    }
    return keys.back();
}

double RootDecibelService::doseSeconds(NoiseStandard standard, qint64 rowKey, qint64 level, double seconds)
{
    const qint64 topLevel = typesOf(standard).back();
    // Only the top row's open band is weighted: OSHA at 120 dB counts 2^((120-115)/5) = 2 seconds
    // per second.
    if (rowKey != topLevel || level <= topLevel)
        return seconds;
    return seconds * std::exp2(double(level - topLevel) / exchangeRate(standard));
}
