/*
 * Checks the NC and NR rating calculators on ten band levels from 31.5 Hz to 16 kHz. A
 * parameterized table pairs each spectrum with its expected NC and NR numbers. Further tests feed
 * each curve table back in as a spectrum, pin the levels of the end curves and require every band
 * to rise from curve to curve. The loops show the layout of the tables: NC tables hold eight bands
 * starting at 63 Hz, and NR tables hold nine starting at 31.5 Hz, so 16 kHz lies outside both.
 */
#include <gtest/gtest.h>

#include "engine/ratings/NCCalculator.h"
#include "engine/ratings/NRCalculator.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Band positions among the ten input levels.
enum Band { Hz31_5, Hz63, Hz125, Hz250, Hz500, Hz1k, Hz2k, Hz4k, Hz8k, Hz16k };

// With every band here the cases expect NC 15 and NR 0, the floor of each family.
constexpr float kQuiet = -20.0f;  // below the lowest curve of both families in every band

// Every band starts at kQuiet and only the listed bands are overwritten; a band listed twice keeps
// its last level. The Band enumerator is the index, so Hz31_5 is 0 and Hz16k is 9.
std::vector<float> quietSpectrumWith(std::initializer_list<std::pair<Band, float>> loudBands)
{
    std::vector<float> levels(10, kQuiet);
    for (const auto& [band, level] : loudBands)
        levels[band] = level;
    return levels;
}

// The name becomes the test's parameter name through the lambda below, so it must be unique and
// made only of letters, digits and underscores.
struct RatingCase {
    const char* name;
    std::vector<float> levels;
    int nc;
    int nr;
};

class NoiseRatingOfSpectrum : public testing::TestWithParam<RatingCase> {};

// Both calculators run on the same levels, so one spectrum shows where the two families differ.
TEST_P(NoiseRatingOfSpectrum, AnswersTheRatingOfItsLoudestBand)
{
    const RatingCase& c = GetParam();
    EXPECT_EQ(NCCalculator::calculateWithValues(c.levels), c.nc);
    EXPECT_EQ(NRCalculator::calculateWithValues(c.levels), c.nr);
}

// Non-finite levels: the cases expect NaN and minus infinity to rate as quiet, and plus infinity
// to rate at each family's top, 90 and 130.
const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// A trace of the cases: 49.9 still gives 18 because the fraction is dropped before interpolating.
// 78 dB at 8 kHz is NC-90's own 8 kHz value. Levels above the top curves cap at NC 90, even though
// the NC-95 and NC-100 tables exist. 16 kHz lies in neither table. 31.5 Hz lies only in the NR
// table. Any count other than ten levels gives 70 and 120, whatever the levels are.
INSTANTIATE_TEST_SUITE_P(
    Examples, NoiseRatingOfSpectrum,
    testing::Values(
        // NC 63 Hz: 47 (NC-15) .. 51 (NC-20); 5 * 2 / 4 = 2.5 rounds away from zero to 3.
        // NR 63 Hz: 43 (NR-10) .. 51 (NR-20); 10 * 6 / 8 = 7.5 rounds to 8.
        RatingCase{"Hz63At49", quietSpectrumWith({{Hz63, 49}}), 18, 18},
        RatingCase{"FractionsAreTruncated", quietSpectrumWith({{Hz63, 49.9f}}), 18, 18},
        RatingCase{"AllBandsBelowTheLowestCurve", quietSpectrumWith({}), 15, 0},
        // 40 dB at 1 kHz lies exactly on NR-40; NC 1 kHz: 36 (NC-35) .. 41 (NC-40), 5*4/5 = 4.
        RatingCase{"ExactlyOnACurve", quietSpectrumWith({{Hz1k, 40}}), 39, 40},
        // NR 8 kHz: 74 (NR-80) .. 85 (NR-90); 10 * 4 / 11 = 3.6 rounds to 4.
        RatingCase{"OnTheTopRatedNcCurve", quietSpectrumWith({{Hz8k, 78}}), 90, 84},
        RatingCase{"AboveTheTopCurves", quietSpectrumWith({{Hz8k, 200}}), 90, 130},
        // 125 Hz at 48 lies on NC-30 and NR-30; 4 kHz at 58 on NC-60 and between NR-60 and NR-70.
        RatingCase{"LoudestBandWins", quietSpectrumWith({{Hz125, 48}, {Hz4k, 58}}), 60, 63},
        RatingCase{"Loud16kHzAloneChangesNothing", quietSpectrumWith({{Hz16k, 140}}), 15, 0},
        // NR 31.5 Hz: 96 (NR-60) .. 103 (NR-70); 10 * 4 / 7 = 5.7 rounds to 6.
        RatingCase{"Loud31HzChangesOnlyNr", quietSpectrumWith({{Hz31_5, 100}}), 15, 66},
        RatingCase{"NineLevels", std::vector<float>(9, 100.0f), 70, 120},
        RatingCase{"ElevenLevels", std::vector<float>(11, kQuiet), 70, 120},
        RatingCase{"NoLevels", std::vector<float>{}, 70, 120},
        RatingCase{"NotANumberCountsAsQuiet", quietSpectrumWith({{Hz1k, kNaN}}), 15, 0},
        RatingCase{"InfinityCountsAsLoud", quietSpectrumWith({{Hz1k, kInf}}), 90, 130},
        RatingCase{"MinusInfinityCountsAsQuiet", quietSpectrumWith({{Hz1k, -kInf}}), 15, 0}),
    [](const testing::TestParamInfo<RatingCase>& info) { return std::string(info.param.name); });

// A spectrum lying exactly on a published curve rates as that curve, which ties the drawn
// curves to the rating tables.
TEST(NoiseCriterionCurves, SpectrumOnEachRatedCurveRatesAsThatCurve)
{
    // NC-95 and NC-100 are left out because the cases above expect no NC rating beyond 90.
    const std::vector<std::pair<int, QList<int>>> curves{
        {15, NCCalculator::nc15()}, {20, NCCalculator::nc20()}, {25, NCCalculator::nc25()},
        {30, NCCalculator::nc30()}, {35, NCCalculator::nc35()}, {40, NCCalculator::nc40()},
        {45, NCCalculator::nc45()}, {50, NCCalculator::nc50()}, {55, NCCalculator::nc55()},
        {60, NCCalculator::nc60()}, {65, NCCalculator::nc65()}, {70, NCCalculator::nc70()},
        {75, NCCalculator::nc75()}, {80, NCCalculator::nc80()}, {85, NCCalculator::nc85()},
        {90, NCCalculator::nc90()}};
    for (const auto& [number, curve] : curves) {
        // ASSERT stops the whole test at the first table of the wrong size, before the loop below
        // indexes past its end.
        ASSERT_EQ(curve.size(), 8) << "NC-" << number;
        // The other bands stay below every curve, so only the curve's own bands decide the rating.
        // Hz63 + band puts the eight values on 63 Hz through 8 kHz and leaves 31.5 Hz and 16 kHz
        // quiet.
        std::vector<float> levels(10, kQuiet);
        for (int band = 0; band < 8; ++band)
            levels[Hz63 + band] = float(curve[band]);
        EXPECT_EQ(NCCalculator::calculateWithValues(levels), number) << "NC-" << number;
    }
}

TEST(NoiseRatingCurves, SpectrumOnEachPublishedCurveRatesAsThatCurve)
{
    const std::vector<std::pair<int, QList<int>>> curves{
        {10, NRCalculator::nr10()}, {20, NRCalculator::nr20()}, {30, NRCalculator::nr30()},
        {40, NRCalculator::nr40()}, {50, NRCalculator::nr50()}, {60, NRCalculator::nr60()},
        {70, NRCalculator::nr70()}, {80, NRCalculator::nr80()}, {90, NRCalculator::nr90()},
        {100, NRCalculator::nr100()}, {110, NRCalculator::nr110()}, {120, NRCalculator::nr120()},
        {130, NRCalculator::nr130()}};
    for (const auto& [number, curve] : curves) {
        ASSERT_EQ(curve.size(), 9) << "NR-" << number;
        std::vector<float> levels(10, kQuiet);
        // The nine NR values cover 31.5 Hz through 8 kHz; only 16 kHz stays quiet.
        for (int band = 0; band < 9; ++band)
            levels[Hz31_5 + band] = float(curve[band]);
        EXPECT_EQ(NRCalculator::calculateWithValues(levels), number) << "NR-" << number;
    }
}

TEST(NoiseRatingCurves, TopAndBottomCurvesHoldTheirPublishedLevels)
{
    // The other curve tests only compare the calculators with their own tables. These fixed values
    // catch a table edited together with the rating.
    EXPECT_EQ(NCCalculator::nc15(), (QList<int>{47, 36, 29, 22, 17, 14, 12, 11}));
    EXPECT_EQ(NCCalculator::nc90(), (QList<int>{93, 90, 87, 83, 81, 80, 79, 78}));
    EXPECT_EQ(NCCalculator::nc95(), (QList<int>{95, 92, 89, 85, 83, 82, 81, 80}));
    EXPECT_EQ(NCCalculator::nc100(), (QList<int>{97, 94, 91, 87, 85, 84, 83, 82}));
    EXPECT_EQ(NRCalculator::nr10(), (QList<int>{62, 43, 31, 21, 15, 10, 7, 4, 2}));
    EXPECT_EQ(NRCalculator::nr130(), (QList<int>{144, 138, 135, 133, 131, 130, 128, 127, 126}));
}

// The rating interpolates between neighbouring curves, so every band's column must rise from
// curve to curve; a typo in a table shows up here.
TEST(NoiseRatingCurves, EveryBandRisesFromCurveToCurve)
{
    // NC-95 and NC-100 appear here although they are never rated, so their columns are still
    // checked.
    const QList<QList<int>> nc{NCCalculator::nc15(), NCCalculator::nc20(), NCCalculator::nc25(),
                               NCCalculator::nc30(), NCCalculator::nc35(), NCCalculator::nc40(),
                               NCCalculator::nc45(), NCCalculator::nc50(), NCCalculator::nc55(),
                               NCCalculator::nc60(), NCCalculator::nc65(), NCCalculator::nc70(),
                               NCCalculator::nc75(), NCCalculator::nc80(), NCCalculator::nc85(),
                               NCCalculator::nc90(), NCCalculator::nc95(), NCCalculator::nc100()};
    const QList<QList<int>> nr{NRCalculator::nr10(), NRCalculator::nr20(), NRCalculator::nr30(),
                               NRCalculator::nr40(), NRCalculator::nr50(), NRCalculator::nr60(),
                               NRCalculator::nr70(), NRCalculator::nr80(), NRCalculator::nr90(),
                               NRCalculator::nr100(), NRCalculator::nr110(), NRCalculator::nr120(),
                               NRCalculator::nr130()};
    for (const auto* family : {&nc, &nr}) {
        // Each curve is compared with the one before it, band by band. EXPECT_GT makes equal
        // neighbours fail as well as falling ones.
        for (qsizetype curve = 1; curve < family->size(); ++curve)
            for (qsizetype band = 0; band < family->at(curve).size(); ++band)
                EXPECT_GT(family->at(curve)[band], family->at(curve - 1)[band])
                    << "curve " << curve << " band " << band;
    }
}

}  // namespace
