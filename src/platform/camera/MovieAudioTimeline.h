#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <limits>

/// Places a movie's sound slices on one time line, so the sound stays with the pictures.
///
/// Within one capture stream a slice is placed by its sample count: it follows the slice before
/// it directly, whatever its time stamp says. Slices are stamped when they reach the
/// application, and after a stall of the audio thread the stream's backlog arrives in a burst
/// of slices with nearly the same stamp: placed by those stamps, they would overlap one another
/// and be lost. The stamps place only the first slice of the recording and the first slice of
/// each new stream (its sample count starts again, as after an audio-server outage): a new
/// stream that starts later than the sound placed so far gets a gap (silence to be written)
/// before it, and one that starts inside that sound is left out until it reaches its end (the
/// timeline answers how many of each slice's first samples to leave out). Differences within
/// kToleranceSamples are capture-time jitter: the stream then follows on. Within a stream,
/// samples the ring could not take leave a gap of their size, so later sound stays in place.
///
/// Positions count samples on the time line from the first slice's time (origin()); "kept"
/// samples are those the audio thread handed on to the sample ring, in order, so a gap is
/// named by the number of kept samples before it.
///
/// Threads: place() and keep() on the audio thread only (lock-free, no allocation);
/// origin() on any thread; nextGap()/takeGap() on the one consumer thread.
class MovieAudioTimeline {
public:
    static constexpr int64_t kNoOrigin = std::numeric_limits<int64_t>::min();
    /// Two AAC packets (46 ms at 44100 Hz): above the delivery jitter of the capture time stamps,
    /// below a gap anyone notices.
    static constexpr int64_t kToleranceSamples = 2048;

    struct Gap {
        uint64_t afterKeptSamples = 0;  ///< kept samples before the silence
        int64_t silenceSamples = 0;
    };

    explicit MovieAudioTimeline(int sampleRate) : sampleRate_(sampleRate) {}

    /// Audio thread: a slice of `count` samples arrives; `sampleTime` is the number of samples
    /// its stream delivered before it and `firstSampleHostNs` the capture time of its first
    /// sample (CLOCK_MONOTONIC, ns). Answers how many of its first samples to leave out (up to
    /// `count`: the whole slice lies in sound already placed). Call keep() with what is then
    /// handed on.
    uint32_t place(uint64_t sampleTime, int64_t firstSampleHostNs, uint32_t count);
    /// Audio thread: `count` samples after place()'s skipped ones went into the sample ring.
    void keep(uint32_t count);

    /// CLOCK_MONOTONIC time of the first slice's first sample, in ns; kNoOrigin before it.
    int64_t origin() const { return origin_.load(std::memory_order_acquire); }

    /// Consumer: the oldest gap not taken yet, or false. Read the sample ring's available count
    /// BEFORE asking, so samples popped within that count never pass a gap seen later.
    bool nextGap(Gap* gap) const;
    /// Consumer: the gap nextGap() answered has been written.
    void takeGap();

    /// Gaps that could not be noted because too many were waiting (the sound then follows on).
    uint64_t lostGaps() const { return lostGaps_.load(std::memory_order_relaxed); }

private:
    static constexpr size_t kGapSlots = 64;

    const int sampleRate_;
    std::atomic<int64_t> origin_{kNoOrigin};
    // Audio thread only.
    int64_t placedSamples_ = 0;  // the time line's end: kept samples plus silences noted
    uint64_t keptSamples_ = 0;
    bool streamStarted_ = false;
    uint64_t nextSampleTime_ = 0;      // the sample time that continues the current stream
    int64_t streamStartPosition_ = 0;  // where the current stream's sample time 0 lies
    // Gap queue: written by the audio thread, read by the consumer.
    std::array<Gap, kGapSlots> gaps_{};
    std::atomic<uint64_t> gapsWritten_{0};
    std::atomic<uint64_t> gapsTaken_{0};
    std::atomic<uint64_t> lostGaps_{0};
};
