/*
 * Keeps a 15-slot ring of dB frames and a per-bin running sum. addFrame slides the sum by one
 * frame into the oldest slot, and rebuilds it from the slots on wrap-around or when a non-finite
 * frame enters or leaves. average() scales the sum by one over the stored count.
 */
#include "engine/fft/SpectrumAverager.h"

#include <algorithm>

#include "platform/dsp/VectorMath.h"

SpectrumAverager::SpectrumAverager(uint32_t frameLength)
    : frameLength_(frameLength)
    , slots_(size_t(kSlotCount) * frameLength, 0.0f)
    , sum_(frameLength, 0.0f)
{
    slotIsFinite_.fill(true);
}

void SpectrumAverager::addFrame(const float* frame)
{
    // An unused slot holds zeros, so taking it out of the sum changes nothing.
    const bool outgoingIsFinite = slotIsFinite_[size_t(writePosition_)];
    const bool incomingIsFinite = VectorMath::slide(sum_.data(), frame, slot(writePosition_), frameLength_);
    slotIsFinite_[size_t(writePosition_)] = incomingIsFinite;

    writePosition_ = (writePosition_ + 1) % kSlotCount;
    storedCount_ = std::min(storedCount_ + 1, kSlotCount);
    if (!incomingIsFinite || !outgoingIsFinite || writePosition_ == 0)
        recomputeSum();
}

void SpectrumAverager::recomputeSum()
{
    std::copy_n(slot(0), frameLength_, sum_.begin());
    // Before the ring first fills, slots 0 to storedCount_ - 1 are exactly the frames written so
    // far, since writing starts at slot 0.
    for (int index = 1; index < storedCount_; ++index)
        VectorMath::add(sum_.data(), slot(index), sum_.data(), frameLength_);
}

void SpectrumAverager::average(float* out) const
{
    if (storedCount_ == 0)
        return;
    VectorMath::scale(sum_.data(), 1.0f / float(storedCount_), out, frameLength_);
}
