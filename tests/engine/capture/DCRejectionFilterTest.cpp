/*
 * Checks DCRejectionFilter against a double-precision reference of the recurrence y[n] = 0.975
 * y[n-1] + x[n] - x[n-1]. The inputs are seeded noise fed in uneven slices, a constant signal,
 * non-finite samples, and samples large enough to overflow the output. In each non-finite case the
 * test checks that the bad value leaves no lasting effect: the output is zeroed, the state is
 * reset, and nonFiniteResets counts the reset.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/capture/DCRejectionFilter.h"

namespace {

/// y[n] = 0.975 y[n-1] + x[n] - x[n-1] in double precision, from zero state.
std::vector<double> referenceFilter(const std::vector<float>& x)
{
    std::vector<double> y(x.size());
    // Both delayed terms start at zero, which is the state of a newly built filter.
    double y1 = 0, x1 = 0;
    for (size_t n = 0; n < x.size(); ++n) {
        y[n] = 0.975 * y1 + (double(x[n]) - x1);
        y1 = y[n];
        x1 = x[n];
    }
    return y;
}

std::vector<float> noise(size_t count, unsigned seed)
{
    // A fixed seed makes the noise, and so every expected output, the same on every run.
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    std::vector<float> samples(count);
    for (float& s : samples)
        s = uniform(generator);
    return samples;
}

TEST(DCRejectionFilter, FollowsTheRecurrenceWithItsStateCarriedAcrossSlices)
{
    const std::vector<float> input = noise(5000, 7);
    const std::vector<double> expected = referenceFilter(input);
    std::vector<float> output = input;
    DCRejectionFilter filter;
    // Uneven slices, as capture delivers them.
    for (size_t at = 0, slice = 1; at < output.size(); at += slice, slice = slice % 220 + 37)
        filter.filterInPlace(output.data() + at, uint32_t(std::min(slice, output.size() - at)));
    // The slices run 1, 38, 75 and so on up to 223, then wrap to 40 once the size passes 220; the
    // last slice is cut to what remains. Any state lost at a slice boundary would break this
    // comparison.
    for (size_t n = 0; n < output.size(); ++n)
        ASSERT_NEAR(output[n], expected[n], 1e-4) << "sample " << n;
    EXPECT_EQ(filter.nonFiniteResets(), 0u);
}

TEST(DCRejectionFilter, DecaysAConstantInputTowardZeroAtThePole)
{
    std::vector<float> dc(1000, 1.0f);
    DCRejectionFilter filter;
    filter.filterInPlace(dc.data(), uint32_t(dc.size()));
    // With constant input, x[n] - x[n-1] is 1 at n = 0 and 0 afterwards, so y[n] = 0.975^n: 1,
    // then 0.975, and about 0.776 at n = 10.
    for (const size_t n : {size_t(0), size_t(1), size_t(10), size_t(100), size_t(999)})
        EXPECT_NEAR(dc[n], std::pow(0.975, double(n)), 1e-5) << "sample " << n;
}

TEST(DCRejectionFilter, ANonFiniteSampleResetsTheStateInsteadOfLatching)
{
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    for (const float value : bad) {
        std::vector<float> input = noise(600, 11);
        constexpr size_t kBad = 300;
        input[kBad] = value;
        std::vector<float> output = input;
        DCRejectionFilter filter;
        filter.filterInPlace(output.data(), uint32_t(output.size()));

        // The non-finite sample itself comes out as 0, and exactly one reset is counted for it.
        EXPECT_EQ(output[kBad], 0.0f) << value;
        EXPECT_EQ(filter.nonFiniteResets(), 1u) << value;
        // From the next sample on it behaves like a fresh filter.
        const std::vector<double> fresh = referenceFilter(std::vector<float>(input.begin() + kBad + 1, input.end()));
        for (size_t n = 0; n < fresh.size(); ++n)
            ASSERT_NEAR(output[kBad + 1 + n], fresh[n], 1e-4) << value << " sample " << kBad + 1 + n;
    }
}

TEST(DCRejectionFilter, AnOutputThatOverflowsResetsTheState)
{
    // Differences between alternating ±3e38 samples reach about 6e38, beyond float's maximum of
    // about 3.4e38. The test asks only that every stored output is finite and that at least one
    // reset is counted.
    std::vector<float> input = {3e38f, -3e38f, 3e38f, 0.5f};
    DCRejectionFilter filter;
    filter.filterInPlace(input.data(), uint32_t(input.size()));
    for (const float y : input)
        EXPECT_TRUE(std::isfinite(y));
    EXPECT_GE(filter.nonFiniteResets(), 1u);
}

}  // namespace
