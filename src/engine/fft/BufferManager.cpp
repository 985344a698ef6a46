#include "engine/fft/BufferManager.h"

#include <QLoggingCategory>

#include <algorithm>

#include "engine/fft/FFTHelper.h"

Q_LOGGING_CATEGORY(lcFFTBuffer, "sonarium.fft")

namespace {

uint32_t supportedLength(uint32_t frameLength)
{
    if (MathParams::isSupportedFrameSize(frameLength))
        return frameLength;
    qCCritical(lcFFTBuffer) << "Unsupported FFT frame size" << frameLength << "- using"
                            << MathParams::kDefaultFrameSize;
    return MathParams::kDefaultFrameSize;
}

}  // namespace

BufferManager::BufferManager(uint32_t frameLength)
    : mFFTInputBufferLen_(supportedLength(frameLength))
    , history_(mFFTInputBufferLen_, 0.0f)
    , helper_(std::make_unique<FFTHelper>(mFFTInputBufferLen_))
{
    for (auto& slot : slots_)
        slot.assign(mFFTInputBufferLen_, 0.0f);
    qCInfo(lcFFTBuffer, "Buffer Manager init finished with size: %u", mFFTInputBufferLen_);
}

BufferManager::~BufferManager()
{
    logAudioThreadEvents();
}

void BufferManager::CopyAudioDataToFFTInputBuffer(const float* inData, uint32_t numFrames)
{
    if (!inData) {
        nullSlices_.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    const uint32_t length = mFFTInputBufferLen_;
    if (numFrames == 0)
        return;
    if (numFrames > length) {
        lastOversizedFrames_.store(numFrames, std::memory_order_relaxed);
        oversizedSlices_.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    const uint32_t fill = fillPosition_.load(std::memory_order_relaxed);
    const bool completesWindow = fill + numFrames >= length;
    if (completesWindow && reinitInProcess_.load(std::memory_order_acquire)) {
        droppedDuringReinit_.fetch_add(1, std::memory_order_relaxed);
        return;
    }

    // Append to the ring of the newest N samples.
    const uint32_t firstPart = std::min(numFrames, length - historyWritePos_);
    std::copy_n(inData, firstPart, history_.begin() + historyWritePos_);
    std::copy_n(inData + firstPart, numFrames - firstPart, history_.begin());
    historyWritePos_ = (historyWritePos_ + numFrames) % length;

    if (!completesWindow) {
        fillPosition_.store(fill + numFrames, std::memory_order_relaxed);
        return;
    }
    fillPosition_.store(length, std::memory_order_relaxed);
    publishNewestWindow();
    if (newDataCount_.load(std::memory_order_relaxed) < kMaxNewDataCount)
        newDataCount_.fetch_add(1, std::memory_order_seq_cst);
}

void BufferManager::publishNewestWindow()
{
    // Oldest sample first: the ring from the write position to its end, then its start.
    float* back = slots_[backSlot_].data();
    const auto oldest = history_.begin() + historyWritePos_;
    back = std::copy(oldest, history_.end(), back);
    std::copy(history_.begin(), oldest, back);
    backSlot_ = middleSlot_.exchange(backSlot_ | kFreshBit, std::memory_order_acq_rel) & kIndexMask;
}

bool BufferManager::CanAcceptAudio() const
{
    return !reinitInProcess_.load(std::memory_order_acquire);
}

void BufferManager::ReadSpectrum(float* outFFTData, MathParams params)
{
    if (outFFTData) {
        if (middleSlot_.load(std::memory_order_relaxed) & kFreshBit)
            frontSlot_ = middleSlot_.exchange(frontSlot_, std::memory_order_acq_rel) & kIndexMask;
        helper_->computeFFT(slots_[frontSlot_].data(), outFFTData, params.window);
    }
    int32_t count = newDataCount_.load(std::memory_order_relaxed);
    while (count > 0 && !newDataCount_.compare_exchange_weak(count, count - 1, std::memory_order_seq_cst)) {
    }
}

void BufferManager::ClearFFTInputBuffer()
{
    std::fill(history_.begin(), history_.end(), 0.0f);
    historyWritePos_ = 0;
    fillPosition_.store(0, std::memory_order_relaxed);
    for (auto& slot : slots_)
        std::fill(slot.begin(), slot.end(), 0.0f);
    middleSlot_.fetch_and(kIndexMask, std::memory_order_acq_rel);
    // An emptied window holds no data to read; reading it would feed silence into the average.
    newDataCount_.store(0, std::memory_order_seq_cst);
}

void BufferManager::BeginReinit()
{
    qCInfo(lcFFTBuffer) << "Reinit in process";
    reinitInProcess_.store(true, std::memory_order_release);
}

int32_t BufferManager::mNewFFTDataCount() const
{
    return newDataCount_.load(std::memory_order_seq_cst);
}

uint32_t BufferManager::mFFTInputBufferFrameIndex() const
{
    return fillPosition_.load(std::memory_order_relaxed);
}

BufferManager::AudioThreadEvents BufferManager::audioThreadEvents() const
{
    return {nullSlices_.load(std::memory_order_relaxed), oversizedSlices_.load(std::memory_order_relaxed),
            droppedDuringReinit_.load(std::memory_order_relaxed)};
}

void BufferManager::logAudioThreadEvents()
{
    const AudioThreadEvents now = audioThreadEvents();
    if (now.nullSlices != loggedEvents_.nullSlices) {
        qCWarning(lcFFTBuffer, "CopyAudioDataToFFTInputBuffer inData is NULL (%u slices)",
                  now.nullSlices - loggedEvents_.nullSlices);
    }
    if (now.oversizedSlices != loggedEvents_.oversizedSlices) {
        qCWarning(lcFFTBuffer,
                  "SIZE_IS_LESS_ZERO numFrames: %u, mFFTInputBufferLen: %u (%u slices longer than "
                  "the window dropped)",
                  lastOversizedFrames_.load(std::memory_order_relaxed), mFFTInputBufferLen_,
                  now.oversizedSlices - loggedEvents_.oversizedSlices);
    }
    if (now.slicesDroppedDuringReinit != loggedEvents_.slicesDroppedDuringReinit) {
        qCInfo(lcFFTBuffer, "Reinit in process not enter to memcpy (%u slices dropped)",
               now.slicesDroppedDuringReinit - loggedEvents_.slicesDroppedDuringReinit);
    }
    loggedEvents_ = now;
}
