/*
 * Checks the FFT helper's window functions, its transform and the frame-size parameters. Window
 * values are compared with hand-worked formula values at three points and checked for mirror
 * symmetry. The transform is compared bin by bin with a direct double-precision DFT on random
 * noise, and with closed-form levels for a bin-centred tone and for silence. Each size test builds
 * a fresh helper and an output of n / 2 levels in decibels. The last tests pin the packed one-word
 * form of MathParams and the range of supported frame sizes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>

#include "DspTestSignals.h"
#include "engine/fft/FFTHelper.h"
#include "engine/fft/MathParams.h"

using namespace DspTestSignals;

namespace {

// ---- window functions ----

struct WindowCase {
    // Name labels the instantiated test. Window is a plain integer, so type numbers with no named
    // window can be fed in, and the table expects those to fall back to all ones like the
    // rectangle.
    const char* name;
    int32_t window;
    double atStart;   // n = 0
    double atCentre;  // n = d / 2
    double atEnd;     // n = d
    bool symmetric;
};

// Values worked out by hand from each window's formula.
const WindowCase kWindowCases[] = {
    {"Rectangle", MathParams::Rectangle, 1.0, 1.0, 1.0, true},
    {"Hann", MathParams::Hann, 0.0, 1.0, 0.0, true},
    {"Hamming", MathParams::Hamming, 0.08, 1.0, 0.08, true},
    {"Sine", MathParams::Sine, 0.0, 1.0, 0.0, true},
    // x = pi n / d - 1: sin(-1) / -1 at the start, sin(pi/2 - 1) / (pi/2 - 1) at the centre,
    // sin(pi - 1) / (pi - 1) at the end.
    {"ShiftedSinc", MathParams::ShiftedSinc, 0.8414709848, 0.9465763540, 0.3929183187, false},
    {"BlackmanHarris", MathParams::BlackmanHarris, 0.00006, 1.0, 0.00006, true},
    {"UnknownType3", 3, 1.0, 1.0, 1.0, true},
    {"UnknownType7", 7, 1.0, 1.0, 1.0, true},
    {"NegativeType", -1, 1.0, 1.0, 1.0, true},
};

class WindowFunction : public testing::TestWithParam<WindowCase> {};

TEST_P(WindowFunction, MatchesItsFormulaAtStartCentreAndEnd)
{
    const WindowCase& c = GetParam();
    constexpr uint32_t kLength = 513;  // d = 512, so n = 256 is the exact centre
    EXPECT_NEAR(FFTHelper::windowValue(0, kLength, c.window), c.atStart, 1e-6);
    EXPECT_NEAR(FFTHelper::windowValue(256, kLength, c.window), c.atCentre, 1e-6);
    EXPECT_NEAR(FFTHelper::windowValue(512, kLength, c.window), c.atEnd, 1e-6);
}

TEST_P(WindowFunction, IsSymmetricAboutItsCentreUnlessShifted)
{
    const WindowCase& c = GetParam();
    // An even length has no centre sample, so each n pairs with 511 - n. Only the shifted sinc,
    // whose argument runs from -1 to pi - 1, should differ from its mirror.
    constexpr uint32_t kLength = 512;
    double asymmetry = 0;
    for (uint32_t n = 0; n < kLength; ++n)
        asymmetry = std::max(asymmetry, std::abs(FFTHelper::windowValue(n, kLength, c.window)
                                                 - FFTHelper::windowValue(kLength - 1 - n, kLength, c.window)));
    // The result is compared as a boolean, so a shifted window that came out symmetric fails just
    // as a lopsided symmetric window does.
    EXPECT_EQ(asymmetry < 1e-12, c.symmetric) << "largest asymmetry " << asymmetry;
}

INSTANTIATE_TEST_SUITE_P(EveryType, WindowFunction, testing::ValuesIn(kWindowCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the transform against a slow, obvious reference ----

/// 10 log10(|X[k] / N|^2 + floor) by the definition of the DFT, in double precision.
std::vector<double> referenceLevels(const std::vector<float>& samples, int32_t window)
{
    const size_t n = samples.size();
    std::vector<double> levels(n / 2);
    for (size_t k = 0; k < n / 2; ++k) {
        std::complex<double> sum;
        for (size_t t = 0; t < n; ++t) {
            // The window value and its product with the sample are rounded to float before
            // widening, so the reference weights samples in single precision and only the sum runs
            // in double.
            const double w = float(FFTHelper::windowValue(uint32_t(t), uint32_t(n), window));
            // Reducing k t modulo n keeps the angle below 2 pi, so large products lose no
            // precision in the cosine and sine.
            sum += double(samples[t] * float(w)) * std::polar(1.0, -2.0 * std::numbers::pi * double(k * t % n) / double(n));
        }
        // At k = 0 every term has angle zero, so only the real part is squared. This matches the
        // DC test below, where bin 0 must carry none of the Nyquist power.
        const double power = k == 0 ? std::pow(sum.real() / double(n), 2) : std::norm(sum / double(n));
        // Adding the floor before the logarithm keeps an exactly silent bin finite.
        levels[k] = 10.0 * std::log10(power + double(FFTHelper::kPowerFloor));
    }
    return levels;
}

class FFTHelperSizes : public testing::TestWithParam<uint32_t> {};

TEST_P(FFTHelperSizes, FirstFrameMatchesTheDefinitionOfTheDftForRandomNoise)
{
    const uint32_t n = GetParam();
    std::mt19937 random(20240611);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    std::vector<float> samples(n);
    for (float& s : samples)
        s = uniform(random);

    for (int32_t window : {int32_t(MathParams::Rectangle), int32_t(MathParams::Hann), int32_t(MathParams::BlackmanHarris)}) {
        // A new helper for each window keeps one run from leaving state behind for the next.
        FFTHelper helper(n);
        std::vector<float> out(n / 2);
        helper.computeFFT(samples.data(), out.data(), window);
        const std::vector<double> expected = referenceLevels(samples, window);
        for (uint32_t k = 0; k < n / 2; ++k)
            ASSERT_NEAR(out[k], expected[k], 0.01) << "window " << window << ", bin " << k;
    }
}

TEST_P(FFTHelperSizes, ToneOfAmplitudeOneAtABinCentreReadsMinusSixDecibels)
{
    const uint32_t n = GetParam();
    // A tone on bin n / 8 (for example bin 32 at 5512.5 Hz when n = 256) fits a whole number of
    // cycles in the frame, so nothing leaks with the rectangular window. That gives |X / N| = 1/2,
    // power 0.25, -6.02 dB, and three bins away there is only rounding noise.
    const int bin = int(n / 8);
    FFTHelper helper(n);
    std::vector<float> out(n / 2);
    helper.computeFFT(sine(1.0, binFrequency(bin, n), n).data(), out.data(), MathParams::Rectangle);
    EXPECT_NEAR(out[size_t(bin)], 10.0 * std::log10(0.25), 0.001);
    EXPECT_LT(out[size_t(bin) + 3], -100.0f);
}

TEST_P(FFTHelperSizes, SilenceReadsThePowerFloorInEveryBin)
{
    const uint32_t n = GetParam();
    FFTHelper helper(n);
    std::vector<float> silence(n, 0.0f), out(n / 2);
    helper.computeFFT(silence.data(), out.data(), MathParams::Hann);
    for (float level : out)
        ASSERT_NEAR(level, 10.0 * std::log10(1.5849e-13), 0.001);  // about -128 dB
}

TEST_P(FFTHelperSizes, LeavesTheInputSamplesUnchanged)
{
    const uint32_t n = GetParam();
    FFTHelper helper(n);
    const std::vector<float> original = sine(0.5, 1000.0, n);
    std::vector<float> samples = original, out(n / 2);
    // The caller's buffer must come back unchanged even though a Hann window is applied to the
    // frame.
    helper.computeFFT(samples.data(), out.data(), MathParams::Hann);
    EXPECT_EQ(samples, original);
}

INSTANTIATE_TEST_SUITE_P(PowersOfTwo, FFTHelperSizes, testing::Values(256u, 512u, 2048u));

TEST(FFTHelper, DcBinIgnoresTheNyquistTerm)
{
    // Alternating +1/-1 is all Nyquist: bin 0 must read the floor, not the Nyquist power.
    constexpr uint32_t n = 256;
    // At n = 256 all the power sits at bin 128, one past the last output bin.
    std::vector<float> alternating(n), out(n / 2);
    for (uint32_t i = 0; i < n; ++i)
        alternating[i] = i % 2 ? -1.0f : 1.0f;
    FFTHelper helper(n);
    helper.computeFFT(alternating.data(), out.data(), MathParams::Rectangle);
    EXPECT_NEAR(out[0], 10.0 * std::log10(1.5849e-13), 0.001);
}

TEST(MathParams, TravelsAsOneWordWithTheFrameSizeInTheHighHalf)
{
    const MathParams params{MathParams::BlackmanHarris, 4096};
    // For example, 4096 shifted up 32 bits gives 0x100000000000, and the test expects
    // BlackmanHarris to fill the low word as 6; fromWord must undo it exactly.
    EXPECT_EQ(params.toWord(), (uint64_t(4096) << 32) | 6u);
    EXPECT_EQ(MathParams::fromWord(params.toWord()), params);
}

TEST(MathParams, AcceptsOnlyPowersOfTwoFrom256To16384)
{
    const struct {
        int64_t size;
        bool supported;
    } cases[] = {{128, false}, {256, true}, {512, true}, {1000, false}, {4096, true},
                 {16384, true}, {32768, false}, {0, false}, {-512, false}, {768, false}};
    for (const auto& c : cases)
        EXPECT_EQ(MathParams::isSupportedFrameSize(c.size), c.supported) << c.size;
}

}  // namespace
