#pragma once
#include <cstdint>
#include <limits>

/// Turns a camera frame's own presentation time into the CLOCK_MONOTONIC time of its capture,
/// the clock the sound is stamped with.
///
/// A frame reaches the application some time after its capture, and by a varying amount (the
/// conversion of the previous frame, the load of the machine); its presentation time, on the
/// camera pipeline's clock, does not vary so. The clock keeps the smallest difference between
/// arrival and presentation time seen so far, the frame that came through fastest, and places
/// every frame at its presentation time plus that difference. Frames without a presentation
/// time keep their arrival time.
///
/// Threads: one frame thread at a time (the camera sink's).
class FrameCaptureClock {
public:
    static constexpr int64_t kNoPresentationTime = -1;

    /// The capture time, in ns of CLOCK_MONOTONIC, of a frame that arrived at `arrivalNs` with
    /// the presentation time `presentationUs` (µs on the pipeline's clock, or
    /// kNoPresentationTime).
    int64_t captureTimeNs(int64_t presentationUs, int64_t arrivalNs);

private:
    int64_t smallestDelayNs_ = std::numeric_limits<int64_t>::max();
};
