/*
 * Implements that hand-off with a power-of-two ring indexed by masking the running frame count, so
 * any window position follows from a count alone. The writer stores samples, then timing, then
 * publishes the count; a reader picks a window end by the clock, copies, checks the count again
 * and passes the copy to FFTHelper. Dropped slices are only counted on the audio thread and turned
 * into log lines later.
 */
#include "engine/fft/BufferManager.h"

#include <QLoggingCategory>

#include <algorithm>
#include <bit>

#include "engine/fft/FFTHelper.h"
#include "platform/audio/AudioSlice.h"

Q_LOGGING_CATEGORY(lcFFTBuffer, "sonarium.fft")

namespace {

// Any other size, e.g. 1000, is logged and replaced by kDefaultFrameSize, so the ring, the window
// and the FFT always share one supported length.
uint32_t supportedLength(uint32_t frameLength)
{
    if (MathParams::isSupportedFrameSize(frameLength))
        return frameLength;
    qCCritical(lcFFTBuffer) << "Unsupported FFT frame size" << frameLength << "- using"
                            << MathParams::kDefaultFrameSize;
    return MathParams::kDefaultFrameSize;
}

}  // namespace

// The ring holds N plus twice the longest lag, rounded up to a power of two so indices wrap with
// ringMask_: N = 512 gives 512 + 12288 = 12800, a ring of 16384 and a mask of 16383.
BufferManager::BufferManager(uint32_t frameLength)
    : mFFTInputBufferLen_(supportedLength(frameLength))
    , ringMask_(std::bit_ceil(uint64_t(mFFTInputBufferLen_) + 2 * kMaxReadLagFrames) - 1)
    , ring_(ringMask_ + 1, 0.0f)
    , window_(mFFTInputBufferLen_, 0.0f)
    , helper_(std::make_unique<FFTHelper>(mFFTInputBufferLen_))
{
    qCInfo(lcFFTBuffer, "Buffer Manager init finished with size: %u", mFFTInputBufferLen_);
}

BufferManager::~BufferManager()
{
    logAudioThreadEvents();
}

void BufferManager::CopyAudioDataToFFTInputBuffer(const float* inData, uint32_t numFrames, SliceTiming timing)
{
    if (!inData) {
        nullSlices_.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    const uint32_t length = mFFTInputBufferLen_;
    if (numFrames == 0)
        return;
    // A slice longer than the window is dropped whole, not truncated; with N = 256 every 512-frame
    // slice is dropped.
    if (numFrames > length) {
        lastOversizedFrames_.store(numFrames, std::memory_order_relaxed);
        oversizedSlices_.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    const uint64_t appended = appended_.load(std::memory_order_relaxed);  // only this thread writes it
    // True when this slice brings the total to N or beyond: with N = 512 and 384 frames in, a
    // 128-frame slice completes it. Slices before that point keep filling even after
    // BeginReinit().
    const bool windowFull = appended + numFrames >= length;
    if (windowFull && reinitInProcess_.load(std::memory_order_acquire)) {
        droppedDuringReinit_.fetch_add(1, std::memory_order_relaxed);
        return;
    }

    for (uint32_t i = 0; i < numFrames; ++i)
        std::atomic_ref<float>(ring_[(appended + i) & ringMask_]).store(inData[i], std::memory_order_relaxed);
    // Frame 0's capture time is moved back from this slice's time by the frames already appended,
    // and the lag is one and a half deliveries capped at kMaxReadLagFrames: 256-frame deliveries
    // give 384, 4096 gives 6144, and 8192 is also held at 6144.
    if (timing.hostTimeNs != 0) {
        originNs_.store(timing.hostTimeNs - int64_t(appended) * 1000000000 / kAudioSliceSampleRate,
                        std::memory_order_relaxed);
        readLagFrames_.store(std::min(timing.deliveryFrames + timing.deliveryFrames / 2, kMaxReadLagFrames),
                             std::memory_order_relaxed);
    } else {
        originNs_.store(kNoClock, std::memory_order_relaxed);
        readLagFrames_.store(0, std::memory_order_relaxed);
    }
    // Published only after the samples and timing are stored, so a reader that acquires this count
    // sees them.
    appended_.store(appended + numFrames, std::memory_order_release);

    // Only this thread increments, so the check followed by the add cannot carry the count past
    // kMaxNewDataCount.
    if (windowFull && newDataCount_.load(std::memory_order_relaxed) < kMaxNewDataCount)
        newDataCount_.fetch_add(1, std::memory_order_seq_cst);
}

bool BufferManager::CanAcceptAudio() const
{
    return !reinitInProcess_.load(std::memory_order_acquire);
}

// The elapsed time is cut to microseconds before it is multiplied by the sample rate, which keeps
// the product well inside int64 over long captures.
uint64_t BufferManager::windowEndAt(int64_t nowNs) const
{
    const uint64_t newest = appended_.load(std::memory_order_acquire);
    const int64_t originNs = originNs_.load(std::memory_order_relaxed);
    const uint32_t lag = readLagFrames_.load(std::memory_order_relaxed);
    const uint64_t earliest = std::min<uint64_t>(newest, mFFTInputBufferLen_);
    if (originNs == kNoClock || lag == 0)
        return newest;
    // The frame captured `lag` frames before now, by the clock of the newest slice.
    const int64_t due = (nowNs - originNs) / 1000 * kAudioSliceSampleRate / 1000000 - int64_t(lag);
    // The clock's frame is held between N and the newest frame: with N = 512, newest 10000 and lag
    // 384, a clock at frame 10084 gives 9700, while a late delivery with the clock at 10600 gives
    // 10000.
    if (due <= int64_t(earliest))
        return earliest;
    return std::min(uint64_t(due), newest);
}

// With ring length L the copy is intact while frame start + L has not been published: for L =
// 16384 and start 1000, a count up to 17384 passes. Unsigned arithmetic keeps this right when
// start wrapped below zero.
bool BufferManager::copyWindowEndingAt(uint64_t end)
{
    // Before the first N samples the window starts "before" frame 0: the ring's far end, which
    // holds zeros until the writer has gone all the way round.
    const uint64_t start = end - mFFTInputBufferLen_;
    for (uint32_t i = 0; i < mFFTInputBufferLen_; ++i)
        window_[i] = std::atomic_ref<float>(ring_[(start + i) & ringMask_]).load(std::memory_order_relaxed);
    // The writer overwrote part of the copy when it has since stored frame start + ring length.
    return appended_.load(std::memory_order_acquire) - start <= ringMask_ + 1;
}

void BufferManager::ReadSpectrum(float* outFFTData, MathParams params)
{
    ReadSpectrum(outFFTData, params, monotonicNowNs());
}

void BufferManager::ReadSpectrum(float* outFFTData, MathParams params, int64_t nowNs)
{
    if (outFFTData) {
        // A copy the writer overtook is taken again from further on (it cannot keep overtaking
        // a few thousand frames of margin); the last attempt stands.
        for (int attempt = 0; attempt < 3 && !copyWindowEndingAt(windowEndAt(nowNs)); ++attempt)
            nowNs = monotonicNowNs();
        helper_->computeFFT(window_.data(), outFFTData, params.window);
    }
    // A failed compare-exchange reloads the count, so an increment from the audio thread between
    // load and exchange is kept, and the count stops at zero.
    int32_t count = newDataCount_.load(std::memory_order_relaxed);
    while (count > 0 && !newDataCount_.compare_exchange_weak(count, count - 1, std::memory_order_seq_cst)) {
    }
}

void BufferManager::ClearFFTInputBuffer()
{
    std::fill(ring_.begin(), ring_.end(), 0.0f);
    appended_.store(0, std::memory_order_release);
    originNs_.store(kNoClock, std::memory_order_relaxed);
    readLagFrames_.store(0, std::memory_order_relaxed);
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
    return uint32_t(std::min<uint64_t>(appended_.load(std::memory_order_relaxed), mFFTInputBufferLen_));
}

BufferManager::AudioThreadEvents BufferManager::audioThreadEvents() const
{
    return {nullSlices_.load(std::memory_order_relaxed), oversizedSlices_.load(std::memory_order_relaxed),
            droppedDuringReinit_.load(std::memory_order_relaxed)};
}

void BufferManager::logAudioThreadEvents()
{
    const AudioThreadEvents now = audioThreadEvents();
    // Only the difference since the last call is reported, and loggedEvents_ advances afterwards
    // so each event is logged once; for oversized slices only the latest length is shown.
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
