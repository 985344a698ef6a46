/*
 * Checks VectorMath's array routines against plain double-precision loops: decibel power of
 * complex bins, calibrated power sums, elementwise multiply, add and scale, a running-sum slide,
 * span means, span power levels, extreme folding and the first maximum. The parameterised tests
 * repeat each routine over lengths from 1 to 1000, so both full blocks and every leftover tail
 * carry data. The unparameterised tests feed NaN, infinities and very low levels to pin what each
 * routine returns for them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "platform/dsp/VectorMath.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

/// Lengths around the vector width, so whole blocks and every tail length are exercised.
class VectorLengths : public testing::TestWithParam<size_t> {
protected:
    // Fills an array of GetParam() uniform floats in [low, high); a fixed seed makes every run
    // repeat, and different seeds give arrays that differ from each other.
    std::vector<float> random(float low, float high, uint32_t seed = 11) const
    {
        std::mt19937 engine(seed);
        std::uniform_real_distribution<float> uniform(low, high);
        std::vector<float> values(GetParam());
        for (float& v : values)
            v = uniform(engine);
        return values;
    }
};

TEST_P(VectorLengths, PowerDecibelsMatchesTheDefinitionWithinAThousandthOfADecibel)
{
    const size_t n = GetParam();
    std::mt19937 engine(3);
    std::uniform_real_distribution<float> exponent(-7.0f, 3.0f);  // magnitudes 1e-7 .. 1e3
    std::uniform_real_distribution<float> sign(-1.0f, 1.0f);
    std::vector<std::complex<float>> bins(n);
    for (auto& bin : bins)
        bin = {std::copysign(std::pow(10.0f, exponent(engine)), sign(engine)),
               std::copysign(std::pow(10.0f, exponent(engine)), sign(engine))};
    // factor scales each component before squaring, and floorPower is added to the power before
    // the logarithm, so a zero bin still gives a finite level.
    const float factor = 1.0f / 512.0f, floorPower = 1.5849e-13f;
    std::vector<float> out(n);
    VectorMath::powerDecibels(bins.data(), factor, floorPower, out.data(), n);
    for (size_t i = 0; i < n; ++i) {
        const double re = double(bins[i].real()) * factor, im = double(bins[i].imag()) * factor;
        // The reference is computed in double: 10 * log10((re * factor)^2 + (im * factor)^2 +
        // floorPower).
        ASSERT_NEAR(out[i], 10.0 * std::log10(re * re + im * im + floorPower), 1e-3) << "bin " << i;
    }
}

TEST_P(VectorLengths, CalibratedPowerSumsMatchTheDefinition)
{
    const size_t n = GetParam();
    const std::vector<float> levels = random(-140.0f, 10.0f), corrections = random(-10.0f, 10.0f, 9);
    const std::vector<float> a = random(0.0f, 2.0f, 1), b = random(0.0f, 2.0f, 2), c = random(0.0f, 2.0f, 3),
                             d = random(0.0f, 2.0f, 4);
    std::vector<float> calibrated(n);
    // The routine writes levels + corrections into calibrated and returns four sums, one for each
    // gain array, in the order given.
    const auto sums = VectorMath::calibratedPowerSums(levels.data(), corrections.data(), calibrated.data(),
                                                      {a.data(), b.data(), c.data(), d.data()}, n);
    for (size_t i = 0; i < n; ++i)
        ASSERT_EQ(calibrated[i], levels[i] + corrections[i]);
    const std::vector<float>* gains[] = {&a, &b, &c, &d};
    for (size_t g = 0; g < 4; ++g) {
        double expected = 0;
        for (size_t i = 0; i < n; ++i)
            expected += std::pow(10.0, calibrated[i] / 10.0) * (*gains[g])[i];
        EXPECT_NEAR(sums[g], expected, expected * 2e-6 + 1e-30) << "gain array " << g;
    }
}

TEST_P(VectorLengths, ElementwiseOperationsTouchEveryValueAndNothingBeyond)
{
    const size_t n = GetParam();
    const std::vector<float> a = random(-5.0f, 5.0f, 1), b = random(-5.0f, 5.0f, 2);
    // out has one more slot than n, filled with 42; the value at out[n] must still be 42 after
    // every elementwise call.
    std::vector<float> out(n + 1, 42.0f);  // one guard value after the end

    VectorMath::multiply(a.data(), b.data(), out.data(), n);
    for (size_t i = 0; i < n; ++i)
        ASSERT_EQ(out[i], a[i] * b[i]);
    VectorMath::add(a.data(), b.data(), out.data(), n);
    for (size_t i = 0; i < n; ++i)
        ASSERT_EQ(out[i], a[i] + b[i]);
    VectorMath::scale(a.data(), 0.25f, out.data(), n);
    for (size_t i = 0; i < n; ++i)
        ASSERT_EQ(out[i], a[i] * 0.25f);
    // sum and slot both start as b, so after the slide sum is b - b + a, that is a, and the
    // outgoing slot now holds a; all values are finite, so it returns true.
    std::vector<float> sum = b, slot = b;
    EXPECT_TRUE(VectorMath::slide(sum.data(), a.data(), slot.data(), n));
    for (size_t i = 0; i < n; ++i)
        ASSERT_NEAR(sum[i], a[i], 1e-6);
    EXPECT_EQ(slot, a) << "the incoming frame takes the outgoing one's slot";
    EXPECT_EQ(out[n], 42.0f);

    // Means over the whole array, its second half, its last value and an empty span.
    const VectorMath::Span spans[] = {{0, uint32_t(n)}, {uint32_t(n / 2), uint32_t(n - n / 2)}, {uint32_t(n - 1), 1}, {0, 0}};
    float means[std::size(spans)];
    VectorMath::means(a.data(), spans, std::size(spans), means);
    for (size_t s = 0; s < std::size(spans); ++s) {
        double expected = 0;
        for (uint32_t i = spans[s].first; i < spans[s].first + spans[s].count; ++i)
            expected += a[i];
        // An empty span must give a mean of 0 rather than a division by zero.
        EXPECT_NEAR(means[s], spans[s].count ? expected / spans[s].count : 0.0, 1e-5) << "span " << s;
    }
}

TEST_P(VectorLengths, PowerSumLevelsMatchTheDefinitionWithinAThousandthOfADecibel)
{
    // Spans over the whole array, its second half, a span starting at an odd index, its last
    // value, and an empty span; levels spread over 150 dB so a few values dominate each sum.
    const size_t n = GetParam();
    const std::vector<float> levels = random(-140.0f, 10.0f, 5);
    // The third span starts at index 1 and leaves out both ends, e.g. {1,7} for n = 9; for n = 1
    // it becomes the empty span {0,0}.
    const VectorMath::Span spans[] = {{0, uint32_t(n)},
                                      {uint32_t(n / 2), uint32_t(n - n / 2)},
                                      {uint32_t(n > 1 ? 1 : 0), uint32_t(n > 1 ? n - 2 : 0)},
                                      {uint32_t(n - 1), 1},
                                      {0, 0}};
    for (float offset : {0.0f, 4.26f}) {
        float out[std::size(spans)];
        VectorMath::powerSumLevels(levels.data(), spans, std::size(spans), offset, out);
        for (size_t s = 0; s < std::size(spans); ++s) {
            double power = 0;
            for (uint32_t i = spans[s].first; i < spans[s].first + spans[s].count; ++i)
                power += std::pow(10.0, levels[i] / 10.0);
            // Every level here is at least -140 dB, so the power is zero only for an empty span,
            // which must read minus infinity.
            if (power == 0.0)
                EXPECT_EQ(out[s], -kInfinity) << "span " << s << " holds no power";
            else
                EXPECT_NEAR(out[s], 10.0 * std::log10(power) + offset, 1e-3) << "span " << s << ", offset " << offset;
        }
    }
}

TEST_P(VectorLengths, PowerSumOfEqualLevelsRisesByTenLog10OfTheirCount)
{
    const size_t n = GetParam();
    const std::vector<float> levels(n, -60.0f);
    const VectorMath::Span span{0, uint32_t(n)};
    float out = 0;
    VectorMath::powerSumLevels(levels.data(), &span, 1, 0.0f, &out);
    // Equal powers add linearly, so n = 1000 levels of -60 dB sum to -60 + 30 = -30 dB.
    EXPECT_NEAR(out, -60.0 + 10.0 * std::log10(double(n)), 1e-3);
}

TEST_P(VectorLengths, FirstMaximumIsTheEarliestOfEqualGreatestValues)
{
    const size_t n = GetParam();
    std::vector<float> values = random(-100.0f, -10.0f);
    // std::max_element also returns the first of several equal greatest values, so both sides
    // agree on ties in the random data.
    EXPECT_EQ(VectorMath::indexOfFirstMaximum(values.data(), n, -10000.0f),
              size_t(std::max_element(values.begin(), values.end()) - values.begin()));
    // The same greatest value at the last index and at index n/2: the earlier one wins.
    values[n - 1] = 0.0f;
    values[n / 2] = 0.0f;
    EXPECT_EQ(VectorMath::indexOfFirstMaximum(values.data(), n, -10000.0f), n / 2);
    // With the floor at 0, the 0.0 values only equal it and do not exceed it, so no index
    // qualifies.
    EXPECT_EQ(VectorMath::indexOfFirstMaximum(values.data(), n, 0.0f), std::nullopt) << "must exceed the floor";
}

INSTANTIATE_TEST_SUITE_P(AroundTheVectorWidth, VectorLengths, testing::Values(1u, 3u, 7u, 8u, 9u, 16u, 17u, 256u, 1000u));

TEST(VectorMath, NonFiniteValuesStayNonFinite)
{
    // With factor 1, a NaN bin gives NaN, an infinite bin gives +inf, and {1, 0} gives 10 *
    // log10(1 + 1e-13), about 0 dB.
    const std::complex<float> bins[] = {{kNaN, 0.0f}, {kInfinity, 0.0f}, {1.0f, 0.0f}};
    float decibels[3];
    VectorMath::powerDecibels(bins, 1.0f, 1e-13f, decibels, 3);
    EXPECT_TRUE(std::isnan(decibels[0]));
    EXPECT_EQ(decibels[1], kInfinity);
    EXPECT_NEAR(decibels[2], 0.0f, 1e-5);

    const float zero[] = {0.0f};
    const float one[] = {1.0f};
    float calibrated[1];
    const float nanLevel[] = {kNaN};
    // A NaN level makes every sum NaN and +inf makes it +inf, while -1000 dB, 10^-100 in power,
    // underflows to a sum of exactly 0.
    EXPECT_TRUE(std::isnan(VectorMath::calibratedPowerSums(nanLevel, zero, calibrated, {one, one, one, one}, 1)[0]));
    const float loud[] = {kInfinity};
    EXPECT_EQ(VectorMath::calibratedPowerSums(loud, zero, calibrated, {one, one, one, one}, 1)[0], kInfinity);
    const float veryQuiet[] = {-1000.0f};
    EXPECT_EQ(VectorMath::calibratedPowerSums(veryQuiet, zero, calibrated, {one, one, one, one}, 1)[0], 0.0f);

    // Power sums: a NaN level makes its span NaN, +inf makes it +inf, levels of no power give
    // -inf, and a level near the bottom of the float range still reads itself.
    const float levels[] = {-20.0f, kNaN, kInfinity, -kInfinity, -1000.0f, -378.5f};
    // The spans are -20 with NaN, then NaN with +inf (both NaN), +inf alone, -inf with -1000 (no
    // power, so -inf), and -378.5 alone.
    const VectorMath::Span spans[] = {{0, 2}, {0, 3}, {2, 1}, {3, 2}, {5, 1}};
    float bands[std::size(spans)];
    VectorMath::powerSumLevels(levels, spans, std::size(spans), 0.0f, bands);
    EXPECT_TRUE(std::isnan(bands[0]));
    EXPECT_TRUE(std::isnan(bands[1]));
    EXPECT_EQ(bands[2], kInfinity);
    EXPECT_EQ(bands[3], -kInfinity);
    EXPECT_NEAR(bands[4], -378.5f, 1e-3);

    std::vector<float> sum(9, 0.0f), incoming(9, 1.0f), outgoing(9, 0.0f);
    incoming[8] = -kInfinity;
    // Nine values put the -inf at index 8, beyond the first full block of eight, so the tail must
    // be checked too.
    EXPECT_FALSE(VectorMath::slide(sum.data(), incoming.data(), outgoing.data(), 9)) << "a non-finite value came in";
}

TEST(VectorMath, FoldExtremesIgnoresNaNValues)
{
    // Each index folds values[i] into maxima[i] and minima[i]: -50 raises the -60 maximum and
    // lowers the -40 minimum, NaN leaves both as they were, and -5 raises only the maximum.
    const float values[] = {-50.0f, kNaN, -5.0f};
    float maxima[] = {-60.0f, -60.0f, -60.0f};
    float minima[] = {-40.0f, -40.0f, -40.0f};
    VectorMath::foldExtremes(values, maxima, minima, 3);
    EXPECT_EQ(maxima[0], -50.0f);
    EXPECT_EQ(maxima[1], -60.0f);
    EXPECT_EQ(maxima[2], -5.0f);
    EXPECT_EQ(minima[0], -50.0f);
    EXPECT_EQ(minima[1], -40.0f);
    EXPECT_EQ(minima[2], -40.0f);
}

TEST(VectorMath, FirstMaximumSkipsNaNValues)
{
    // The NaNs at indices 0 and 2 are passed over, and -1 at index 3 is the greatest; if every
    // value is NaN, no index is returned.
    const float values[] = {kNaN, -3.0f, kNaN, -1.0f, -2.0f};
    EXPECT_EQ(VectorMath::indexOfFirstMaximum(values, 5, -10000.0f), 3u);
    const float allNaN[] = {kNaN, kNaN};
    EXPECT_EQ(VectorMath::indexOfFirstMaximum(allNaN, 2, -10000.0f), std::nullopt);
}

}  // namespace
