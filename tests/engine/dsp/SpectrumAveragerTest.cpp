#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/fft/SpectrumAverager.h"

namespace {

struct AverageCase {
    int framesAdded;
    float expectedMean;  // frames are filled with 1, 2, 3, ...: the mean of the last min(n, 15)
};

// Frame j (1-based) holds the value j in every bin.
const AverageCase kAverageCases[] = {
    {1, 1.0f},    // the first read averages one frame
    {2, 1.5f},
    {15, 8.0f},   // 1..15
    {16, 9.0f},   // 2..16: exactly the last fifteen
    {17, 10.0f},  // 3..17
    {40, 33.0f},  // 26..40, the write position wrapped twice
};

class SpectrumAveragerCases : public testing::TestWithParam<AverageCase> {};

TEST_P(SpectrumAveragerCases, AveragesTheLastFifteenFramesAtMost)
{
    const AverageCase& c = GetParam();
    constexpr uint32_t kBins = 8;
    SpectrumAverager averager(kBins);
    std::vector<float> frame(kBins), out(kBins);
    for (int j = 1; j <= c.framesAdded; ++j) {
        std::fill(frame.begin(), frame.end(), float(j));
        averager.addFrame(frame.data());
    }
    averager.average(out.data());
    EXPECT_EQ(averager.storedCount(), std::min(c.framesAdded, 15));
    for (float value : out)
        EXPECT_NEAR(value, c.expectedMean, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(FrameCounts, SpectrumAveragerCases, testing::ValuesIn(kAverageCases),
                         [](const auto& info) { return std::to_string(info.param.framesAdded) + "Frames"; });

TEST(SpectrumAverager, AveragesEachBinOnItsOwnInDecibels)
{
    SpectrumAverager averager(3);
    const float first[] = {-100.0f, -20.0f, 0.0f};
    const float second[] = {-80.0f, -40.0f, 10.0f};
    averager.addFrame(first);
    averager.addFrame(second);
    float out[3];
    averager.average(out);
    // The mean of the dB values, not of the powers (which would give about -83 dB in bin 0).
    EXPECT_FLOAT_EQ(out[0], -90.0f);
    EXPECT_FLOAT_EQ(out[1], -30.0f);
    EXPECT_FLOAT_EQ(out[2], 5.0f);
}

TEST(SpectrumAverager, NonFiniteFrameSpoilsExactlyTheFifteenAveragesItBelongsTo)
{
    // The bin that went NaN reads NaN while the frame is among the last fifteen, then recovers
    // to the exact mean: nothing latches, and the running sum has not drifted.
    for (float spoiler : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SpectrumAverager averager(9);
        std::vector<float> frame(9, -50.0f), out(9);
        for (int j = 0; j < 20; ++j)
            averager.addFrame(frame.data());
        frame[8] = spoiler;
        averager.addFrame(frame.data());
        frame[8] = -60.0f;
        for (int later = 1; later <= 15; ++later) {
            averager.addFrame(frame.data());
            averager.average(out.data());
            EXPECT_FLOAT_EQ(out[0], -50.0f);
            if (later < 15)
                EXPECT_FALSE(std::isfinite(out[8])) << later << " frames after the spoiled one";
            else
                EXPECT_FLOAT_EQ(out[8], -60.0f) << "the spoiled frame has left the average";
        }
    }
}

TEST(SpectrumAverager, WritesNothingBeforeTheFirstFrame)
{
    SpectrumAverager averager(2);
    float out[2] = {7.0f, 7.0f};
    averager.average(out);
    EXPECT_EQ(out[0], 7.0f);
    EXPECT_EQ(out[1], 7.0f);
}

}  // namespace
