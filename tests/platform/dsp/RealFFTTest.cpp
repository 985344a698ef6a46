/*
 * Checks RealFFT, a wrapper over FFTW's single-precision real-to-complex transform: a caller fills
 * input() with n floats, calls execute() and reads complex bins from output(). The tests compare
 * the bins with the closed-form result for a cosine and with a direct DFT sum, build instances on
 * several threads at once, and probe FFTW's wisdom to see which planning mode construction used.
 */
#include <gtest/gtest.h>

#include <fftw3.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <thread>
#include <vector>

#include "platform/dsp/RealFFT.h"

namespace {

class RealFFTSizes : public testing::TestWithParam<size_t> {};

TEST_P(RealFFTSizes, CosineAtABinGivesHalfTheLengthInThatBinAndBinsAreUnnormalised)
{
    const size_t n = GetParam();
    // A bin just above a quarter of the length, e.g. 65 for n = 256, so that bin - 1 and bin 0 are
    // distinct neighbours that must stay empty.
    const size_t bin = n / 4 + 1;
    RealFFT fft(n);
    for (size_t t = 0; t < n; ++t)
        fft.input()[t] = float(std::cos(2.0 * std::numbers::pi * double(bin * t) / double(n)));
    fft.execute();
    // A unit cosine puts n/2 into its bin with no 1/n scaling, e.g. 128 for n = 256; the tolerance
    // grows with n, 0.00256 at 256 and about 0.16 at 16384.
    EXPECT_NEAR(fft.output()[bin].real(), n / 2.0, n * 1e-5);
    EXPECT_NEAR(std::abs(fft.output()[bin - 1]), 0.0, n * 1e-5);
    EXPECT_NEAR(std::abs(fft.output()[0]), 0.0, n * 1e-5);
}

TEST_P(RealFFTSizes, InstancesMadeOnManyThreadsAtOnceShareOneWorkingPlan)
{
    // The FFTW planner is not thread-safe: concurrent construction must be serialised.
    const size_t n = GetParam();
    // One DC reading per thread, eight threads; an all-ones input of length n gives exactly n in
    // bin 0 when the plan works.
    std::vector<float> dc(8, 0.0f);
    std::vector<std::thread> threads;
    for (size_t k = 0; k < dc.size(); ++k)
        threads.emplace_back([&, k] {
            RealFFT fft(n);
            std::fill(fft.input(), fft.input() + n, 1.0f);
            fft.execute();
            dc[k] = fft.output()[0].real();
        });
    for (auto& thread : threads)
        thread.join();
    for (float value : dc)
        EXPECT_FLOAT_EQ(value, float(n));
}

TEST(RealFFT, PlanningASizeTimesNoCandidatePlansSoTheCallerNeverStalls)
{
    // Timing candidates (FFTW_MEASURE) leaves a measured plan in FFTW's wisdom; asking for a
    // measured plan from wisdom alone then succeeds. An estimated plan leaves none.
    constexpr size_t n = 8192;
    RealFFT fft(n);
    float* in = fftwf_alloc_real(n);
    fftwf_complex* out = fftwf_alloc_complex(n / 2 + 1);
    // With FFTW_WISDOM_ONLY the planner returns null unless wisdom already holds a matching plan,
    // so null shows that constructing fft timed no candidates.
    fftwf_plan measured = fftwf_plan_dft_r2c_1d(int(n), in, out, FFTW_MEASURE | FFTW_WISDOM_ONLY);
    EXPECT_EQ(measured, nullptr);
    if (measured)
        fftwf_destroy_plan(measured);
    fftwf_free(in);
    fftwf_free(out);
}

TEST(RealFFT, EstimatedPlanMatchesTheDefinitionOfTheDftForNoise)
{
    constexpr size_t n = 4096;
    RealFFT fft(n);
    uint32_t seed = 12345;
    std::vector<double> x(n);
    for (size_t t = 0; t < n; ++t) {
        // A linear congruential step; the top 24 bits of the seed, divided by 2^24, give a value
        // in [0, 1), shifted to [-0.5, 0.5).
        seed = seed * 1664525u + 1013904223u;
        x[t] = double(seed >> 8) / double(1u << 24) - 0.5;
        fft.input()[t] = float(x[t]);
    }
    fft.execute();
    for (size_t k : {size_t(0), size_t(1), size_t(37), size_t(1000), n / 2}) {
        std::complex<double> sum;
        for (size_t t = 0; t < n; ++t)
            sum += x[t] * std::polar(1.0, -2.0 * std::numbers::pi * double(k * t % n) / double(n));
        EXPECT_NEAR(fft.output()[k].real(), sum.real(), 1e-3) << "bin " << k;
        EXPECT_NEAR(fft.output()[k].imag(), sum.imag(), 1e-3) << "bin " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(PowersOfTwo, RealFFTSizes, testing::Values(size_t(256), size_t(1024), size_t(16384)));

}  // namespace
