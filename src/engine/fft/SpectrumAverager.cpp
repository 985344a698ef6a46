#include "engine/fft/SpectrumAverager.h"

#include <algorithm>

SpectrumAverager::SpectrumAverager(uint32_t frameLength)
    : frameLength_(frameLength)
    , slots_(size_t(kSlotCount) * frameLength, 0.0f)
{
}

void SpectrumAverager::addFrame(const float* frame)
{
    std::copy_n(frame, frameLength_, slots_.begin() + ptrdiff_t(writePosition_) * frameLength_);
    writePosition_ = (writePosition_ + 1) % kSlotCount;
    storedCount_ = std::min(storedCount_ + 1, kSlotCount);
}

void SpectrumAverager::average(float* out) const
{
    if (storedCount_ == 0)
        return;
    const float count = float(storedCount_);
    std::fill_n(out, frameLength_, 0.0f);
    for (int slot = 0; slot < storedCount_; ++slot) {
        const float* frame = slots_.data() + size_t(slot) * frameLength_;
        for (uint32_t i = 0; i < frameLength_; ++i)
            out[i] += frame[i] / count;
    }
}
