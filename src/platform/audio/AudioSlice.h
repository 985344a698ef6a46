#pragma once
#include <algorithm>
#include <cstdint>
#include <ctime>

// One slice of audio as the audio layer hands it to its receivers on the PulseAudio thread.
// The samples belong to the stream and are valid only during the call: a receiver that keeps
// them copies them (into storage it prepared beforehand).
struct AudioSlice {
    const float* samples = nullptr;  ///< frameCount × channelCount floats, interleaved
    uint32_t frameCount = 0;
    uint32_t channelCount = 1;
    uint64_t sampleTime = 0;  ///< frames the stream delivered before this slice
    int64_t hostTimeNs = 0;   ///< CLOCK_MONOTONIC when the stream delivered the chunk, in ns
};

/// CLOCK_MONOTONIC now, in ns: the host time stamped on slices. Allocation-free; any thread.
inline int64_t monotonicNowNs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

/// Cuts `chunk` into consecutive slices of at most `maxSliceFrames` frames and hands each to
/// `receive`, in order. Nothing is dropped. Allocation-free; any thread.
template <typename Receive>
void forEachSlice(const AudioSlice& chunk, uint32_t maxSliceFrames, Receive&& receive)
{
    const uint32_t limit = std::max<uint32_t>(1, maxSliceFrames);
    for (uint32_t done = 0; done < chunk.frameCount;) {
        AudioSlice slice = chunk;
        slice.frameCount = std::min(limit, chunk.frameCount - done);
        slice.samples = chunk.samples + size_t(done) * chunk.channelCount;
        slice.sampleTime = chunk.sampleTime + done;
        receive(slice);
        done += slice.frameCount;
    }
}
