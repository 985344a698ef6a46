#pragma once
#include <cstdint>
#include <limits>

/// Places a source's own time stamps on CLOCK_MONOTONIC, the clock a movie's pictures and sound
/// share. Both a camera's frames and the meter's sound slices go through it, so both carry the
/// same kind of stamp: in step as far as the two sources' quickest hand-overs are alike.
///
/// Data reaches the application some time after its capture, and by a varying amount (the
/// conversion of the previous frame, the load of the machine); the source's own presentation
/// time (a camera frame's, on the camera pipeline's clock; a sound slice's capture time as the
/// audio server tells it) does not vary so. The clock keeps the smallest difference between
/// arrival and presentation time seen so far, the delivery that came through fastest, and
/// places everything at its presentation time plus that difference: its capture plus the
/// source's quickest hand-over. Data without a presentation time keeps its arrival time.
///
/// Threads: one thread at a time (the camera sink's, or the audio thread: no allocation, no
/// lock).
class FrameCaptureClock {
public:
    static constexpr int64_t kNoPresentationTime = -1;

    /// The stamp, in ns of CLOCK_MONOTONIC, of data that arrived at `arrivalNs` with the
    /// presentation time `presentationUs` (µs on the source's clock, or kNoPresentationTime).
    int64_t captureTimeNs(int64_t presentationUs, int64_t arrivalNs);

private:
    int64_t smallestDelayNs_ = std::numeric_limits<int64_t>::max();
};
