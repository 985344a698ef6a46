/*
 * Rates band levels against a family of reference curves stored row by row in one flat array. Each
 * band is placed between two neighbouring curves by linear interpolation, and a spectrum's rating
 * is its largest band rating.
 */
#include "engine/ratings/BandRating.h"

#include <algorithm>
#include <cmath>

int BandRating::rate(int levelDb, const CurveFamily& family, int band)
{
    // Row `curve`, column `band`: with eight bands, curve 2 of band 1 is index 2 * 8 + 1 = 17.
    const auto curveLevel = [&](int curve) { return family.levels[curve * family.bandCount + band]; };
    if (levelDb < curveLevel(0))
        return family.base;
    for (int j = 0; j + 1 < family.curveCount; ++j) {
        if (levelDb <= curveLevel(j + 1)) {
            // E.g. NC at 63 Hz with level 49: NC-15 is 47 and NC-20 is 51, so fraction = 5 * 2 / 4
            // = 2.5, which rounds to 3, giving 15 + 0 + 3 = 18.
            const double fraction =
                double(family.step) * (levelDb - curveLevel(j)) / double(curveLevel(j + 1) - curveLevel(j));
            return family.base + family.step * j + int(std::round(fraction));
        }
    }
    return family.base + family.step * (family.curveCount - 1);
}

int BandRating::highestRating(std::span<const float> bandLevels, const CurveFamily& family)
{
    int highest = family.base;
    for (int band = 0; band < family.bandCount; ++band)
        highest = std::max(highest, rate(wholeDecibels(bandLevels[band]), family, band));
    return highest;
}

QList<int> BandRating::curveLevels(const CurveFamily& family, int number)
{
    const auto first = family.levels.begin() + (number - family.base) / family.step * family.bandCount;
    return QList<int>(first, first + family.bandCount);
}

int BandRating::wholeDecibels(double levelDb)
{
    // Far beyond every curve either way, and well inside the int range.
    constexpr double limit = 1.0e6;
    if (std::isnan(levelDb))
        return -int(limit);
    return int(std::clamp(levelDb, -limit, limit));
}
