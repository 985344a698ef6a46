#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>

#include "engine/recorder/WeightedReadingFormulas.h"
#include "engine/spectrum/Weighting.h"

namespace {

struct FormulaCase {
    int i;
    int p;
    int dbA;
    int dbB;
    int dbC;
    int dbZ;
};

class WeightedReadingFormulas_ : public testing::TestWithParam<FormulaCase> {};

TEST_P(WeightedReadingFormulas_, GiveTheReadingOfEachWeighting)
{
    const FormulaCase c = GetParam();
    EXPECT_EQ(WeightedReadingFormulas::dbA(c.i, c.p), c.dbA);
    EXPECT_EQ(WeightedReadingFormulas::dbB(c.i), c.dbB);
    EXPECT_EQ(WeightedReadingFormulas::dbC(c.i, c.p), c.dbC);
    EXPECT_EQ(WeightedReadingFormulas::dbZ(c.i), c.dbZ);
}

// Worked by hand. dB-A: i + trunc((i + 107) * 0.0625) + (p - i + 53) / 7 + 110;
// dB-C: c = i + 114, c + trunc(c / 14) + (p - i + 46) / 7; divisions truncate toward zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, WeightedReadingFormulas_,
    testing::Values(
        // The worked example: 47 * 0.0625 = 2.9375 -> 2; 73 / 7 -> 10; 54 / 14 -> 3; 66 / 7 -> 9.
        FormulaCase{-60, -40, 62, 51, 66, 47},
        // No record running (p = 0): 7 * 0.0625 -> 0; 153 / 7 -> 21; 14 / 14 -> 1; 146 / 7 -> 20.
        FormulaCase{-100, 0, 31, 11, 35, 7},
        // The metering floor: (-87) / 7 -> -12 and (-94) / 7 -> -13 truncate toward zero.
        FormulaCase{-20, -160, 83, 91, 87, 87},
        // Negative products truncate toward zero: -13 * 0.0625 = -0.8125 -> 0; -6 / 14 -> 0.
        FormulaCase{-120, 0, 14, -9, 17, -13}),
    [](const testing::TestParamInfo<FormulaCase>& info) {
        const auto signedName = [](int v) { return (v < 0 ? "minus" : "") + std::to_string(std::abs(v)); };
        return "i_" + signedName(info.param.i) + "_p_" + signedName(info.param.p);
    });

TEST(WeightedReadingFormulas, TruncateLevelsTowardZeroAndSaturateInsteadOfOverflowing)
{
    struct Case {
        float level;
        int expected;
    };
    const Case cases[] = {
        {-60.9f, -60},
        {59.99f, 59},
        {-0.5f, 0},
        {1e30f, 100000},
        {-1e30f, -100000},
        {std::numeric_limits<float>::max(), 100000},
        {std::numeric_limits<float>::lowest(), -100000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WeightedReadingFormulas::truncateLevel(c.level), c.expected) << c.level;
}

TEST(WeightedReadingFormulas, TheZReadingOfAToneIsTheSameAtEveryFrequency)
{
    // Tones of one spectrum level through the Z curve and the dB-Z formula: a curve that leans, or
    // an offset that leans on one, would read differently across the band.
    const float spectrumLevel = -60.0f;
    const int at1kHz = WeightedReadingFormulas::dbZ(WeightedReadingFormulas::truncateLevel(spectrumLevel + Weighting::zWeight(1000)));
    for (const float hz : {20.0f, 31.5f, 125.0f, 4000.0f, 16000.0f, 20000.0f}) {
        const float weighted = spectrumLevel + Weighting::zWeight(hz);
        EXPECT_EQ(WeightedReadingFormulas::dbZ(WeightedReadingFormulas::truncateLevel(weighted)), at1kHz) << hz << " Hz";
    }
}

}  // namespace
