#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include "platform/dsp/RealFFT.h"

namespace {

class RealFFTSizes : public testing::TestWithParam<size_t> {};

TEST_P(RealFFTSizes, CosineAtABinGivesHalfTheLengthInThatBinAndBinsAreUnnormalised)
{
    const size_t n = GetParam();
    const size_t bin = n / 4 + 1;
    RealFFT fft(n);
    for (size_t t = 0; t < n; ++t)
        fft.input()[t] = float(std::cos(2.0 * std::numbers::pi * double(bin * t) / double(n)));
    fft.execute();
    EXPECT_NEAR(fft.output()[bin].real(), n / 2.0, n * 1e-5);
    EXPECT_NEAR(std::abs(fft.output()[bin - 1]), 0.0, n * 1e-5);
    EXPECT_NEAR(std::abs(fft.output()[0]), 0.0, n * 1e-5);
}

TEST_P(RealFFTSizes, InstancesMadeOnManyThreadsAtOnceShareOneWorkingPlan)
{
    // The FFTW planner is not thread-safe: concurrent construction must be serialised.
    const size_t n = GetParam();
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

INSTANTIATE_TEST_SUITE_P(PowersOfTwo, RealFFTSizes, testing::Values(size_t(256), size_t(1024), size_t(16384)));

}  // namespace
