#include "engine/ratings/NCCalculator.h"

#include "engine/ratings/BandRating.h"

#include <array>

namespace {

constexpr int kBandCount = 8;         // 63 Hz ... 8 kHz
constexpr size_t kFirstInputBand = 1;  // position of 63 Hz among the ten input levels
constexpr int kLowestCurve = 15;
constexpr int kCurveStep = 5;
constexpr int kCurveCount = 18;       // NC-15 ... NC-100
constexpr int kRatedCurveCount = 16;  // NC-15 ... NC-90; NC-95 and NC-100 are for drawing only
constexpr int kAnswerForWrongLength = 70;

// Levels in dB at 63, 125, 250, 500, 1000, 2000, 4000 and 8000 Hz. NC-15 to NC-70 are the
// published curves; NC-75 to NC-100 extend them.
constexpr std::array<int, kCurveCount * kBandCount> kCurves{
    47, 36, 29, 22, 17, 14, 12, 11,  // NC-15
    51, 40, 33, 26, 22, 19, 17, 16,  // NC-20
    54, 44, 37, 31, 27, 24, 22, 21,  // NC-25
    57, 48, 41, 35, 31, 29, 28, 27,  // NC-30
    60, 52, 45, 40, 36, 34, 33, 32,  // NC-35
    64, 56, 50, 45, 41, 39, 38, 37,  // NC-40
    67, 60, 54, 49, 46, 44, 43, 42,  // NC-45
    71, 64, 58, 54, 51, 49, 48, 47,  // NC-50
    74, 67, 62, 58, 56, 54, 53, 52,  // NC-55
    77, 71, 67, 63, 61, 59, 58, 57,  // NC-60
    80, 75, 71, 68, 66, 64, 63, 62,  // NC-65
    83, 79, 75, 72, 71, 70, 69, 68,  // NC-70
    86, 82, 78, 74, 72, 71, 70, 69,  // NC-75
    89, 85, 81, 78, 77, 76, 75, 74,  // NC-80
    91, 88, 84, 81, 79, 78, 77, 76,  // NC-85
    93, 90, 87, 83, 81, 80, 79, 78,  // NC-90
    95, 92, 89, 85, 83, 82, 81, 80,  // NC-95
    97, 94, 91, 87, 85, 84, 83, 82,  // NC-100
};

constexpr BandRating::CurveFamily kAllCurves{kCurves, kBandCount, kCurveCount, kLowestCurve, kCurveStep};
constexpr BandRating::CurveFamily kRatedFamily{kCurves, kBandCount, kRatedCurveCount, kLowestCurve, kCurveStep};

}  // namespace

int NCCalculator::calculateWithValues(std::span<const float> bandLevels)
{
    if (bandLevels.size() != 10)
        return kAnswerForWrongLength;
    return BandRating::highestRating(bandLevels.subspan(kFirstInputBand, kBandCount), kRatedFamily);
}

QList<int> NCCalculator::curve(int number)
{
    return BandRating::curveLevels(kAllCurves, number);
}
