#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Moving average of the last 15 spectra (frames of decibel values), taken over the dB values
// themselves, not over powers. Main thread.
//
// The average comes from a running sum that each frame moves on by one (new frame in, oldest
// out). The sum is recomputed from the stored frames whenever the write position wraps, so
// rounding cannot drift, and whenever a frame holding a non-finite value enters or leaves, so a
// NaN or infinite frame affects exactly the 15 averages it belongs to.
class SpectrumAverager {
public:
    static constexpr int kSlotCount = 15;

    /// Frames of `frameLength` values; all slots start at zero and empty.
    explicit SpectrumAverager(uint32_t frameLength);

    /// Stores a copy of `frame` in the oldest slot.
    void addFrame(const float* frame);

    /// out[i] = (sum over the stored frames j, at most 15, of slot[j][i]) / count.
    /// Writes nothing before the first addFrame().
    void average(float* out) const;

    int storedCount() const { return storedCount_; }
    uint32_t frameLength() const { return frameLength_; }

private:
    float* slot(int index) { return slots_.data() + size_t(index) * frameLength_; }
    void recomputeSum();

    uint32_t frameLength_;
    std::vector<float> slots_;  // kSlotCount frames back to back
    std::array<bool, kSlotCount> slotIsFinite_;
    std::vector<float> sum_;  // per-bin sum of the stored frames
    int writePosition_ = 0;
    int storedCount_ = 0;
};
