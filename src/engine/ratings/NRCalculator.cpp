#include "engine/ratings/NRCalculator.h"

#include "engine/ratings/BandRating.h"

#include <array>

namespace {

constexpr int kNrBandCount = 9;  // 31.5 Hz ... 8 kHz, the first nine of the ten input levels
constexpr int kNrLowestCurve = 0;
constexpr int kNrCurveStep = 10;
constexpr int kNrCurveCount = 14;  // NR-0 ... NR-130; NR-0 serves the rating only
constexpr int kNrAnswerForWrongLength = 120;

// Levels in dB at 31.5, 63, 125, 250, 500, 1000, 2000, 4000 and 8000 Hz.
constexpr std::array<int, kNrCurveCount * kNrBandCount> kNrCurves{
    55,  36,  22,  12,  5,   0,   -4,  -6,  -8,   // NR-0
    62,  43,  31,  21,  15,  10,  7,   4,   2,    // NR-10
    69,  51,  39,  31,  24,  20,  17,  14,  13,   // NR-20
    76,  59,  48,  40,  34,  30,  27,  25,  23,   // NR-30
    83,  67,  57,  49,  44,  40,  37,  35,  33,   // NR-40
    89,  75,  66,  59,  54,  50,  47,  45,  44,   // NR-50
    96,  83,  74,  68,  63,  60,  57,  55,  54,   // NR-60
    103, 91,  83,  77,  73,  70,  68,  66,  64,   // NR-70
    110, 99,  92,  86,  83,  80,  78,  76,  74,   // NR-80
    117, 107, 100, 96,  93,  90,  88,  86,  85,   // NR-90
    124, 115, 109, 105, 102, 100, 98,  96,  95,   // NR-100
    130, 122, 118, 114, 112, 110, 108, 107, 105,  // NR-110
    137, 130, 126, 124, 122, 120, 118, 117, 116,  // NR-120
    144, 138, 135, 133, 131, 130, 128, 127, 126,  // NR-130
};

constexpr BandRating::CurveFamily kFamily{kNrCurves, kNrBandCount, kNrCurveCount, kNrLowestCurve, kNrCurveStep};

}  // namespace

int NRCalculator::calculateWithValues(std::span<const float> bandLevels)
{
    if (bandLevels.size() != 10)
        return kNrAnswerForWrongLength;
    return BandRating::highestRating(bandLevels.first(kNrBandCount), kFamily);
}

QList<int> NRCalculator::curve(int number)
{
    return BandRating::curveLevels(kFamily, number);
}
