#pragma once
#include <cstdint>
#include <vector>

// Moving average of the last 15 spectra (frames of decibel values), taken over the dB values
// themselves, not over powers. Main thread.
class SpectrumAverager {
public:
    static constexpr int kSlotCount = 15;

    /// Frames of `frameLength` values; all slots start at zero and empty.
    explicit SpectrumAverager(uint32_t frameLength);

    /// Stores a copy of `frame` in the oldest slot.
    void addFrame(const float* frame);

    /// out[i] = sum over the stored frames j (at most 15, in slot order) of slot[j][i] / count.
    /// Writes nothing before the first addFrame().
    void average(float* out) const;

    int storedCount() const { return storedCount_; }
    uint32_t frameLength() const { return frameLength_; }

private:
    uint32_t frameLength_;
    std::vector<float> slots_;  // kSlotCount frames back to back
    int writePosition_ = 0;
    int storedCount_ = 0;
};
