#include "platform/camera/MovieAudioTimeline.h"

#include <algorithm>
#include <cstdlib>

uint32_t MovieAudioTimeline::place(uint64_t sampleTime, int64_t firstSampleHostNs, uint32_t count)
{
    int64_t origin = origin_.load(std::memory_order_relaxed);
    if (origin == kNoOrigin) {
        origin = firstSampleHostNs;
        origin_.store(origin, std::memory_order_release);
    }
    const bool continuesStream = streamStarted_ && sampleTime == nextSampleTime_;
    streamStarted_ = true;
    nextSampleTime_ = sampleTime + count;
    if (!continuesStream) {
        // A new stream is placed by its stamp, rounded to the nearest sample (a slice from
        // before the origin counts as overlapping); within the jitter it follows on.
        const int64_t stamped = ((firstSampleHostNs - origin) * sampleRate_ + 500000000) / 1000000000;
        const int64_t offset = stamped - placedSamples_;
        streamStartPosition_ = (std::abs(offset) <= kToleranceSamples ? placedSamples_ : stamped) - int64_t(sampleTime);
    }
    // Within a stream every sample counts: sound the ring could not take leaves a gap, and
    // sound of a stream that began inside the placed sound stays left out until it reaches
    // the end of it.
    const int64_t late = streamStartPosition_ + int64_t(sampleTime) - placedSamples_;
    if (late > 0) {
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
    return uint32_t(std::min<int64_t>(-late, count));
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
