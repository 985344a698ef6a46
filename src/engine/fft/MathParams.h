#pragma once
#include <cstdint>

// FFT window type and frame size, the pair the spectrum views hand to the capture controller.
// A plain value; any thread.
struct MathParams {
    /// Window type numbers as stored by the analyser settings; any other value is rectangular.
    enum Window : int32_t {
        Rectangle = 0,
        Hann = 1,
        Hamming = 2,
        Sine = 4,
        ShiftedSinc = 5,
        BlackmanHarris = 6,
    };

    static constexpr int32_t kDefaultFrameSize = 512;
    static constexpr int32_t kMinFrameSize = 256;
    static constexpr int32_t kMaxFrameSize = 16384;

    int32_t window = Rectangle;
    int32_t frameSize = kDefaultFrameSize;

    /// True for the frame sizes the FFT supports: powers of two from 256 to 16384.
    static constexpr bool isSupportedFrameSize(int64_t n)
    {
        return n >= kMinFrameSize && n <= kMaxFrameSize && (n & (n - 1)) == 0;
    }

    /// The pair as one 64-bit word: frame size in the high 32 bits, window type in the low 32.
    constexpr uint64_t toWord() const
    {
        return (uint64_t(uint32_t(frameSize)) << 32) | uint32_t(window);
    }

    static constexpr MathParams fromWord(uint64_t word)
    {
        return MathParams{int32_t(uint32_t(word & 0xffffffffu)), int32_t(uint32_t(word >> 32))};
    }

    friend constexpr bool operator==(const MathParams&, const MathParams&) = default;
};
