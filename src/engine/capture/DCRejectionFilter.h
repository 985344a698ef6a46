#pragma once
#include <atomic>
#include <cstdint>

// First-order DC blocker applied in place to every microphone slice before analysis:
//     y[n] = 0.975 × y[n-1] + (x[n] − x[n-1])      (single precision, fused multiply-add)
// The state (previous output y1, previous input x1) carries over from slice to slice and is
// zero when the filter is made.
//
// A sample that is not a finite number (NaN or ±infinity), or an output that overflowed to
// one, resets the state to zero and is written out as 0, so one bad sample cannot latch every
// later output at NaN. Such resets are counted for the main thread to log.
//
// Threads: filterInPlace() on the audio thread only (no allocation, lock or logging);
// the counter may be read from any thread.
class DCRejectionFilter {
public:
    static constexpr float kPole = 0.975f;

    void filterInPlace(float* samples, uint32_t frameCount);

    /// Resets caused by non-finite samples since the filter was made.
    uint32_t nonFiniteResets() const { return nonFiniteResets_.load(std::memory_order_relaxed); }

private:
    float y1_ = 0.0f;
    float x1_ = 0.0f;
    std::atomic<uint32_t> nonFiniteResets_{0};
};
