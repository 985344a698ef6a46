/*
 * Checks the weighting functions, each mapping a frequency in Hz to a gain in dB. A, B and C are
 * compared with a table of octave-centre values within 0.25 dB, and are also checked at 1 kHz. Z
 * must be exactly flat, and all four curves must return negative infinity at zero and negative
 * frequencies.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/spectrum/Weighting.h"

namespace {

struct WeightingCase {
    float frequency;
    float a, b, c;  // IEC 61672-1 / IEC 60651 design values in dB
};

// Published weighting values; this meter's curves use a 12200 Hz pole and its own offsets, so
// they agree within a few tenths of a dB.
const WeightingCase kReferenceValues[] = {
    {31.5f, -39.4f, -17.1f, -3.0f},
    {63.0f, -26.2f, -9.3f, -0.8f},
    {125.0f, -16.1f, -4.2f, -0.2f},
    {250.0f, -8.6f, -1.3f, 0.0f},
    {500.0f, -3.2f, -0.3f, 0.0f},
    {1000.0f, 0.0f, 0.0f, 0.0f},
    {2000.0f, 1.2f, -0.1f, -0.2f},
    {4000.0f, 1.0f, -0.7f, -0.8f},
    {8000.0f, -1.1f, -2.9f, -3.0f},
};

class WeightingCurves : public testing::TestWithParam<WeightingCase> {};

TEST_P(WeightingCurves, FollowThePublishedValues)
{
    const WeightingCase& c = GetParam();
    // The 0.25 dB bound is checked for each curve on its own, so a drift in one curve fails only
    // that curve's expectation for the row.
    EXPECT_NEAR(Weighting::aWeight(c.frequency), c.a, 0.25);
    EXPECT_NEAR(Weighting::bWeight(c.frequency), c.b, 0.25);
    EXPECT_NEAR(Weighting::cWeight(c.frequency), c.c, 0.25);
}

TEST_P(WeightingCurves, ZWeightingIsFlat)
{
    EXPECT_EQ(Weighting::zWeight(GetParam().frequency), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(OctaveCentres, WeightingCurves, testing::ValuesIn(kReferenceValues),
                         [](const auto& info) { return std::to_string(int(info.param.frequency)) + "Hz"; });

TEST(Weighting, AllAgreeWithinATenthOfADecibelAtOneKilohertz)
{
    EXPECT_NEAR(Weighting::aWeight(1000.0f), 0.0f, 0.1f);
    EXPECT_NEAR(Weighting::bWeight(1000.0f), 0.0f, 0.1f);
    EXPECT_NEAR(Weighting::cWeight(1000.0f), 0.0f, 0.1f);
}

TEST(Weighting, EveryCurveIsMinusInfinityAtZeroHertz)
{
    for (float (*weight)(float) : {Weighting::aWeight, Weighting::bWeight, Weighting::cWeight, Weighting::zWeight}) {
        // A NaN result would fail here, because isinf is false for NaN, so every non-positive
        // frequency tried must give negative infinity.
        EXPECT_TRUE(std::isinf(weight(0.0f)) && weight(0.0f) < 0);
        EXPECT_TRUE(std::isinf(weight(-5.0f)) && weight(-5.0f) < 0);
    }
}

}  // namespace
