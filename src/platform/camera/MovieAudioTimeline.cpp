#include "platform/camera/MovieAudioTimeline.h"

#include <algorithm>

uint32_t MovieAudioTimeline::place(uint64_t sampleTime, int64_t firstSampleHostNs, uint32_t count)
{
    const bool continuesStream = streamStarted_ && sampleTime == nextSampleTime_;
    streamStarted_ = true;
    nextSampleTime_ = sampleTime + count;
    if (continuesStream)
        return 0;

    int64_t origin = origin_.load(std::memory_order_relaxed);
    if (origin == kNoOrigin) {
        origin = firstSampleHostNs;
        origin_.store(origin, std::memory_order_release);
    }
    // Rounded to the nearest sample; a slice from before the origin counts as overlapping.
    const int64_t position = ((firstSampleHostNs - origin) * sampleRate_ + 500000000) / 1000000000;
    const int64_t late = position - placedSamples_;
    if (late > kToleranceSamples) {
        const uint64_t written = gapsWritten_.load(std::memory_order_relaxed);
        if (written - gapsTaken_.load(std::memory_order_acquire) < kGapSlots) {
            gaps_[written % kGapSlots] = Gap{keptSamples_, late};
            gapsWritten_.store(written + 1, std::memory_order_release);
            placedSamples_ += late;
        } else {
            lostGaps_.fetch_add(1, std::memory_order_relaxed);
        }
        return 0;
    }
    if (-late > kToleranceSamples)
        return uint32_t(std::min<int64_t>(-late, count));
    return 0;
}

void MovieAudioTimeline::keep(uint32_t count)
{
    keptSamples_ += count;
    placedSamples_ += count;
}

bool MovieAudioTimeline::nextGap(Gap* gap) const
{
    const uint64_t taken = gapsTaken_.load(std::memory_order_relaxed);
    if (taken == gapsWritten_.load(std::memory_order_acquire))
        return false;
    *gap = gaps_[taken % kGapSlots];
    return true;
}

void MovieAudioTimeline::takeGap()
{
    gapsTaken_.store(gapsTaken_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}
