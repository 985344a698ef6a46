#pragma once
#include <atomic>
#include <cstdint>

/// Whether the audio server still plays a stream, judged by the stream's playback position (the
/// read index in the server's timing answers) and not by how often the server asks for audio: a
/// device that renders in large blocks asks for nothing for as long as a block lasts (an idle
/// null sink's block is 2 s; Bluetooth and waking devices wait too), and yet it plays.
///
/// The owner asks the server for the stream's timing now and then and notes each question and
/// answer here. What counts as not playing:
///  - NoAnswer: a question has waited kNoAnswerMs for its answer (the server hangs or is gone);
///  - Stuck: the server says the stream plays, yet the position has stayed still for kStuckMs
///    beyond the device latency the server reports (a block in progress is not a stall);
///  - HeldBack: the position has stayed still for kHeldBackMs, whatever the server says (a
///    suspended device, or one that never starts). Longer than any device's block.
///
/// Threads: the note functions under the owner's lock (the PulseAudio thread or a caller holding
/// the loop's lock); verdict() on any thread, without a lock.
class TonePlaybackProgress {
public:
    static constexpr int kNoAnswerMs = 1000;
    static constexpr int kStuckMs = 1000;
    static constexpr int kHeldBackMs = 5000;

    enum class Verdict { Playing, NoAnswer, Stuck, HeldBack };

    /// The stream starts (again) at `nowNs`: nothing asked yet, the position counts as moving now.
    void restart(int64_t nowNs);
    /// A timing question went to the server at `nowNs`.
    void noteAsked(int64_t nowNs);
    /// True while a question waits for its answer.
    bool isAsking() const { return askedNs_.load(std::memory_order_relaxed) != 0; }
    /// The server answered at `nowNs`: the stream's read index, whether it says the stream plays,
    /// and the device latency it reports (µs).
    void noteAnswer(int64_t nowNs, int64_t readIndex, bool playing, uint64_t deviceLatencyUsec);
    /// The server answered without timing (it is there, but says nothing of the position).
    void noteEmptyAnswer();

    Verdict verdict(int64_t nowNs) const;

private:
    static constexpr int64_t kNsPerMs = 1000000;

    std::atomic<int64_t> askedNs_{0};           // when the waiting question went; 0: none waits
    std::atomic<int64_t> stillSinceNs_{0};      // since when the position has not moved
    std::atomic<int64_t> playingStillSinceNs_{0};  // since when it has not moved while "playing"; 0: moving or not playing
    std::atomic<int64_t> deviceLatencyNs_{0};
    int64_t readIndex_ = -1;  // under the owner's lock; -1 until the first answer
};

inline void TonePlaybackProgress::restart(int64_t nowNs)
{
    readIndex_ = -1;  // the first answer sets it
    askedNs_.store(0, std::memory_order_relaxed);
    stillSinceNs_.store(nowNs, std::memory_order_relaxed);
    playingStillSinceNs_.store(0, std::memory_order_relaxed);
    deviceLatencyNs_.store(0, std::memory_order_relaxed);
}

inline void TonePlaybackProgress::noteAsked(int64_t nowNs)
{
    askedNs_.store(nowNs, std::memory_order_relaxed);
}

inline void TonePlaybackProgress::noteAnswer(int64_t nowNs, int64_t readIndex, bool playing, uint64_t deviceLatencyUsec)
{
    askedNs_.store(0, std::memory_order_relaxed);
    deviceLatencyNs_.store(int64_t(deviceLatencyUsec) * 1000, std::memory_order_relaxed);
    if (readIndex != readIndex_) {
        readIndex_ = readIndex;
        stillSinceNs_.store(nowNs, std::memory_order_relaxed);
        playingStillSinceNs_.store(0, std::memory_order_relaxed);
    } else if (!playing) {
        playingStillSinceNs_.store(0, std::memory_order_relaxed);
    } else if (playingStillSinceNs_.load(std::memory_order_relaxed) == 0) {
        playingStillSinceNs_.store(nowNs, std::memory_order_relaxed);
    }
}

inline void TonePlaybackProgress::noteEmptyAnswer()
{
    askedNs_.store(0, std::memory_order_relaxed);
}

inline TonePlaybackProgress::Verdict TonePlaybackProgress::verdict(int64_t nowNs) const
{
    const int64_t asked = askedNs_.load(std::memory_order_relaxed);
    if (asked != 0 && nowNs - asked > kNoAnswerMs * kNsPerMs)
        return Verdict::NoAnswer;
    const int64_t playingStill = playingStillSinceNs_.load(std::memory_order_relaxed);
    if (playingStill != 0
        && nowNs - playingStill > kStuckMs * kNsPerMs + deviceLatencyNs_.load(std::memory_order_relaxed))
        return Verdict::Stuck;
    if (nowNs - stillSinceNs_.load(std::memory_order_relaxed) > kHeldBackMs * kNsPerMs)
        return Verdict::HeldBack;
    return Verdict::Playing;
}
