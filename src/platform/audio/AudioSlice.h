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
    /// CLOCK_MONOTONIC time of the slice's first sample by its delivery, in ns: as if the last
    /// frame delivered with it had been captured the moment it reached the application. Readers
    /// that pace themselves by the deliveries use it.
    int64_t hostTimeNs = 0;
    /// Frames the server gathers before each delivery (the stream's fragment): audio arrives in
    /// steps of about this much, so a reader of recent audio that wants a steady pace stays more
    /// than this far behind the newest. 0 when the source keeps no such pace.
    uint32_t deliveryFrames = 0;
    /// CLOCK_MONOTONIC time at which the slice's first sample was captured, in ns: earlier than
    /// its delivery by the audio server's capture latency (what the source and the stream's
    /// buffer held back). 0 when the source cannot tell. Whatever keeps sound in step with
    /// something else captured (a camera's pictures) uses it.
    int64_t captureTimeNs = 0;
};

/// Sample rate of the slices the audio layer hands out, in Hz.
inline constexpr int kAudioSliceSampleRate = 44100;

/// The host time, in ns, of the first frame of a chunk of `frameCount` frames whose last frame
/// arrived at `deliveryNs`.
inline int64_t firstFrameHostTimeNs(int64_t deliveryNs, uint32_t frameCount)
{
    return deliveryNs - int64_t(frameCount) * 1000000000 / kAudioSliceSampleRate;
}

/// CLOCK_MONOTONIC now, in ns: the host time stamped on slices. Allocation-free; any thread.
inline int64_t monotonicNowNs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

/// Cuts `chunk` into consecutive slices of at most `maxSliceFrames` frames and hands each to
/// `receive`, in order. Nothing is dropped. Each slice's sample time and host time are those of
/// its own first frame (the chunk's plus the frames before it), and so is its capture time.
/// Allocation-free; any thread.
template <typename Receive>
void forEachSlice(const AudioSlice& chunk, uint32_t maxSliceFrames, Receive&& receive)
{
    const uint32_t limit = std::max<uint32_t>(1, maxSliceFrames);
    for (uint32_t done = 0; done < chunk.frameCount;) {
        AudioSlice slice = chunk;
        slice.frameCount = std::min(limit, chunk.frameCount - done);
        slice.samples = chunk.samples + size_t(done) * chunk.channelCount;
        slice.sampleTime = chunk.sampleTime + done;
        slice.hostTimeNs = chunk.hostTimeNs + int64_t(done) * 1000000000 / kAudioSliceSampleRate;
        if (chunk.captureTimeNs != 0)
            slice.captureTimeNs = chunk.captureTimeNs + int64_t(done) * 1000000000 / kAudioSliceSampleRate;
        receive(slice);
        done += slice.frameCount;
    }
}
