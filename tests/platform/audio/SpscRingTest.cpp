/*
 * Exercises SpscRing, a fixed-size float ring with one pushing and one popping side. The tests
 * cover order across the end of its storage, refusing values that do not fit instead of
 * overwriting old ones, keeping multi-channel frames whole, and handing values from one thread to
 * another. push returns how many values went in and pop how many came out. droppedValues counts
 * what push refused until reset().
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/audio/SpscRing.h"

namespace {

// Consecutive values from `first`, e.g. sequence(1, 4) = 1, 2, 3, 4.
std::vector<float> sequence(float first, size_t count)
{
    std::vector<float> values(count);
    for (size_t i = 0; i < count; ++i)
        values[i] = first + float(i);
    return values;
}

TEST(SpscRing, PopsWhatWasPushedInOrderAcrossTheWrap)
{
    SpscRing ring(8);
    std::vector<float> out(8);
    // Push and pop 5 at a time so every round crosses the end of the storage somewhere else.
    for (int round = 0; round < 6; ++round) {
        const std::vector<float> in = sequence(float(round * 10), 5);
        ASSERT_EQ(ring.push(in.data(), in.size()), 5u);
        EXPECT_EQ(ring.available(), 5u);
        // Asking for 8 gives only the 5 available.
        ASSERT_EQ(ring.pop(out.data(), 8), 5u);
        EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 5), in) << "round " << round;
    }
    EXPECT_EQ(ring.droppedValues(), 0u);
}

TEST(SpscRing, DropsAndCountsWhatDoesNotFitWithoutOverwriting)
{
    // Room for 4 of 6: the first four are kept and the last two are counted as dropped.
    SpscRing ring(4);
    const std::vector<float> in = sequence(1, 6);
    EXPECT_EQ(ring.push(in.data(), in.size()), 4u);
    EXPECT_EQ(ring.droppedValues(), 2u);
    EXPECT_EQ(ring.space(), 0u);
    std::vector<float> out(6);
    ASSERT_EQ(ring.pop(out.data(), 6), 4u);
    EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 4), sequence(1, 4));
    ring.reset();
    EXPECT_EQ(ring.droppedValues(), 0u);
    EXPECT_EQ(ring.available(), 0u);
}

TEST(SpscRing, KeepsFramesWholeWhenTheyDoNotAllFit)
{
    SpscRing ring(5);  // room for two stereo frames and one value
    const std::vector<float> frames = sequence(1, 6);  // three frames: (1,2) (3,4) (5,6)
    // With two channels only whole frames go in: the 5 free values take frames (1,2) and (3,4),
    // and frame (5,6) is dropped whole, counted as 2 values, not cut after its left channel.
    EXPECT_EQ(ring.push(frames.data(), frames.size(), 2), 4u);
    EXPECT_EQ(ring.droppedValues(), 2u);
    std::vector<float> out(6);
    ASSERT_EQ(ring.pop(out.data(), out.size()), 4u);
    EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 4), sequence(1, 4));
    // The next frame starts on its left channel.
    ASSERT_EQ(ring.push(frames.data() + 4, 2, 2), 2u);
    ASSERT_EQ(ring.pop(out.data(), out.size()), 2u);
    EXPECT_EQ(out[0], 5.0f);
}

TEST(SpscRing, HandsEveryValueAcrossThreadsInOrder)
{
    // Chunks of 97 and pops of 113 do not divide the ring's 1000, so hand-overs start and end all
    // over the storage; floats hold whole numbers below 200000 exactly, so == comparison is sound.
    constexpr size_t kTotal = 200000;
    SpscRing ring(1000);
    std::thread producer([&] {
        float next = 0;
        while (next < kTotal) {
            const std::vector<float> chunk = sequence(next, std::min<size_t>(97, kTotal - size_t(next)));
            // Pushes only whole chunks that fit, so any drop counted would come from the ring
            // itself.
            if (ring.space() >= chunk.size())
                next += float(ring.push(chunk.data(), chunk.size()));
            else
                std::this_thread::yield();
        }
    });
    std::vector<float> out(113);
    size_t expected = 0;
    bool inOrder = true;
    while (expected < kTotal) {
        const size_t got = ring.pop(out.data(), out.size());
        for (size_t i = 0; i < got; ++i)
            inOrder = inOrder && out[i] == float(expected + i);
        expected += got;
    }
    producer.join();
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(ring.droppedValues(), 0u);
}

}  // namespace
