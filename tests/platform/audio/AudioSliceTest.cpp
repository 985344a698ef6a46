/*
 * Checks that forEachSlice cuts an interleaved stereo chunk into slices no longer than the
 * maximum. Each slice must point into the chunk's samples at its own first frame, with its sample
 * time and host time advanced by the frames before it. The chunk's host time comes from
 * firstFrameHostTimeNs, which sets it back from the delivery time by the chunk's length at the
 * 44100 Hz the expected times assume.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/AudioSlice.h"

namespace {

struct ChunkCase {
    uint32_t chunkFrames;
    uint32_t maxSliceFrames;
};

class ChunkIntoSlices : public testing::TestWithParam<ChunkCase> {};

TEST_P(ChunkIntoSlices, EachSliceCarriesTheTimesOfItsOwnFirstFrame)
{
    const ChunkCase c = GetParam();
    std::vector<float> samples(size_t(c.chunkFrames) * 2);
    constexpr int64_t kDelivery = 5'000'000'000;
    const AudioSlice chunk{samples.data(), c.chunkFrames, 2, 1000, firstFrameHostTimeNs(kDelivery, c.chunkFrames)};
    std::vector<AudioSlice> slices;
    forEachSlice(chunk, c.maxSliceFrames, [&](const AudioSlice& slice) { slices.push_back(slice); });

    uint32_t frames = 0;
    for (const AudioSlice& slice : slices) {
        EXPECT_LE(slice.frameCount, c.maxSliceFrames);
        EXPECT_EQ(slice.samples, samples.data() + size_t(frames) * 2);
        EXPECT_EQ(slice.sampleTime, 1000u + frames);
        // Frame f of the chunk was captured f / 44100 s after its first frame.
        EXPECT_EQ(slice.hostTimeNs, chunk.hostTimeNs + int64_t(frames) * 1'000'000'000 / 44100);
        frames += slice.frameCount;
    }
    EXPECT_EQ(frames, c.chunkFrames);
    ASSERT_FALSE(slices.empty());
    // The chunk's last frame arrived at the delivery time.
    EXPECT_EQ(slices.front().hostTimeNs, kDelivery - int64_t(c.chunkFrames) * 1'000'000'000 / 44100);
    if (slices.size() > 1)
        EXPECT_GT(slices.back().hostTimeNs, slices.front().hostTimeNs);
}

// For example, 1024 frames with a maximum of 220 gives four slices of 220 and one of 144. The
// second slice starts at sample time 1220, and 220e9 / 44100 = 4988662 ns after the first, rounded
// down by integer division.
INSTANTIATE_TEST_SUITE_P(Chunks, ChunkIntoSlices,
                         testing::Values(ChunkCase{1024, 220}, ChunkCase{220, 220}, ChunkCase{441, 220},
                                         ChunkCase{100, 512}));

}  // namespace
