#pragma once
#include <QList>

#include <span>

// The rating shared by the Noise Criterion and Noise Rating calculators. Pure functions; any
// thread.
namespace BandRating {

/// One family of reference curves: `levels` holds `curveCount` rows of `bandCount` whole-dB
/// levels, lowest curve first; every band's column is strictly increasing. Curve j carries
/// the number base + step * j.
struct CurveFamily {
    std::span<const int> levels;
    int bandCount;
    int curveCount;
    int base;
    int step;
};

/// The curve number a level in whole dB reaches in one band of `family`: the lowest curve's
/// number below the lowest curve, the highest curve's number above the highest, and between
/// curves j and j + 1 base + step * j + round(step * (L - C[j]) / (C[j+1] - C[j])), rounded
/// half away from zero.
int rate(int levelDb, const CurveFamily& family, int band);

/// The largest band rating of `bandLevels` (dB, one per band of `family`, in band order), each
/// level taken as whole dB by truncation toward zero.
int highestRating(std::span<const float> bandLevels, const CurveFamily& family);

/// The whole-dB levels of the curve numbered `number` in `family`, in band order.
QList<int> curveLevels(const CurveFamily& family, int number);

/// A level in dB as whole dB, truncated toward zero. Levels that are not finite or lie far
/// outside every curve are clamped first (NaN counts as very quiet), so the conversion is
/// always defined.
int wholeDecibels(double levelDb);

}  // namespace BandRating
