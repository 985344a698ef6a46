// Camera frames are placed at their capture time, not at their varying arrival.
#include <gtest/gtest.h>

#include "platform/camera/FrameCaptureClock.h"

namespace {

constexpr int64_t kCaptureClockMs = 1000000;

TEST(FrameCaptureClock, FramesKeepTheirCaptureSpacingWhateverTheirArrivalDelay)
{
    struct Frame {
        int64_t presentationUs;
        int64_t delayMs;  // from capture to arrival
    };
    // Captured every 33 ms; the pipeline's clock starts at 5 s; the monotonic clock's capture
    // of the first frame is at 100 s.
    const Frame frames[] = {{5000000, 30}, {5033000, 12}, {5066000, 25}, {5099000, 12}, {5132000, 40}};
    const int64_t firstCaptureNs = 100000 * kCaptureClockMs;
    FrameCaptureClock clock;
    for (size_t i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE(i);
        const int64_t capturedNs = firstCaptureNs + (frames[i].presentationUs - frames[0].presentationUs) * 1000;
        const int64_t stamped = clock.captureTimeNs(frames[i].presentationUs, capturedNs + frames[i].delayMs * kCaptureClockMs);
        // Once the fastest frame so far came through in 12 ms, every frame is 12 ms from its capture.
        const int64_t expectedDelayMs = i == 0 ? 30 : 12;
        EXPECT_EQ(stamped - capturedNs, expectedDelayMs * kCaptureClockMs);
    }
}

TEST(FrameCaptureClock, AFrameWithoutPresentationTimeKeepsItsArrival)
{
    FrameCaptureClock clock;
    EXPECT_EQ(clock.captureTimeNs(FrameCaptureClock::kNoPresentationTime, 42 * kCaptureClockMs), 42 * kCaptureClockMs);
}

}  // namespace
