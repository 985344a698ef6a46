#pragma once
#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/fft/MathParams.h"

class FFTHelper;

// The FFT input shared by the real-time audio thread and the main thread.
//
// The audio thread appends every rendered slice to a ring of recent samples; once N samples
// (N = the frame size) have arrived since the manager was made or cleared, every append counts
// one unit of new data. The main thread's spectrum readers take a windowed FFT of N samples,
// converted to power decibels and averaged over the last 15 reads (FFTHelper, SpectrumAverager).
//
// Which N samples a read takes: audio arrives in deliveries of the capture stream's fragment
// (a few hundred frames in front, a few thousand in the background), while the readers tick at
// their own rates. Reading the newest window would give windows that jump by whole deliveries,
// and large deliveries would leave audio between them unread. So when the slices carry their
// capture time, a read takes the window that ends at the audio captured one and a half
// deliveries ago, placed by the clock: successive reads move on with the time between them,
// whatever the delivery size, and a late delivery makes a read fall back to the newest window.
// Slices without a capture time (a file being played) are read at the newest window.
//
// Hand-off: the writer stores samples into the ring and then publishes its count (release); a
// reader copies its window out of the ring and checks afterwards that the writer did not come
// round to it meanwhile (else it copies again). Neither side waits or locks. Samples are
// accessed as relaxed atomics, so a copy the writer overtakes is only discarded, never torn.
// "Consumer" means the main thread: both spectrum timers read from it, one after the other.
//
// Audio-thread events worth a log line (a slice longer than the window, a slice arriving during
// a rebuild, a null slice) are only counted there and logged from the main thread by
// logAudioThreadEvents(), so the audio thread never formats or writes a message.
//
// Lifetime: made and destroyed by the capture controller on the main thread, only while no
// append can run (the capture stream is stopped, or BeginReinit() came first and the stream has
// been stopped since). A manager is never reused after BeginReinit().
class BufferManager {
public:
    /// Number of frames the moving average spans.
    static constexpr int kAveragedFrames = 15;

    /// Main thread. Makes the windows, the FFT work arrays and the average for N samples.
    /// N should be a supported frame size (MathParams::isSupportedFrameSize); any other value
    /// is logged as an error and the default size 512 is used instead.
    explicit BufferManager(uint32_t frameLength);
    /// Main thread, capture stopped.
    ~BufferManager();

    BufferManager(const BufferManager&) = delete;
    BufferManager& operator=(const BufferManager&) = delete;

    // ---- audio thread: no allocation, no lock, no logging ----

    /// When a slice was captured and how its audio arrives (AudioSlice's fields of the same
    /// names); zero for a slice without a capture time.
    struct SliceTiming {
        int64_t hostTimeNs = 0;       ///< CLOCK_MONOTONIC time of the slice's first sample
        uint32_t deliveryFrames = 0;  ///< frames the source delivers at once
    };

    /// Appends one slice of `numFrames` mono float samples. Once N samples are in, counts one
    /// unit of new data per slice. An empty slice changes nothing; a null slice, a slice longer
    /// than N and a slice completing a window after BeginReinit() are dropped and counted.
    void CopyAudioDataToFFTInputBuffer(const float* inData, uint32_t numFrames, SliceTiming timing);
    void CopyAudioDataToFFTInputBuffer(const float* inData, uint32_t numFrames)
    {
        CopyAudioDataToFFTInputBuffer(inData, numFrames, SliceTiming{});
    }

    /// False once BeginReinit() was called: the capture chain is being rebuilt.
    bool CanAcceptAudio() const;

    // ---- main thread ----

    /// Windows a private copy of the window due now (see above) with `params.window`, takes the
    /// real FFT and writes N/2 averaged power levels into `outFFTData`:
    ///     out[k] = mean over the last <=15 reads of 10 * log10(|X[k] / N|^2 + 1.5849e-13)  [dB, ref 1]
    /// with X the DFT of the windowed samples (bin 0 is DC alone). Then consumes one unit of new
    /// data (never below zero). A null `outFFTData` computes nothing but still consumes a unit.
    void ReadSpectrum(float* outFFTData, MathParams params);
    /// The same with the clock reading `nowNs` (CLOCK_MONOTONIC, ns) instead of the time now.
    void ReadSpectrum(float* outFFTData, MathParams params, int64_t nowNs);

    /// Frames appended since the manager was made or cleared. For tests and diagnostics.
    uint64_t appendedFrames() const { return appended_.load(std::memory_order_acquire); }
    /// The frame count at whose end the window due at `nowNs` ends (see above): between N and
    /// appendedFrames(), or appendedFrames() while fewer than N samples are in.
    uint64_t windowEndAt(int64_t nowNs) const;

    /// Capture stopped only. Empties the ring (fill position 0, zero samples, no clock) and
    /// forgets the pending new-data units, so the next read waits for a full window of fresh
    /// samples.
    /// The 15-frame average is kept.
    void ClearFFTInputBuffer();

    /// Marks the manager as being replaced: appends stop sliding the window from now on.
    void BeginReinit();

    /// N, the window length in samples; readers size their output by N/2.
    uint32_t mFFTInputBufferLen() const { return mFFTInputBufferLen_; }

    /// Units of new data not yet consumed by a read; readers read only while it is non-zero.
    /// Saturates instead of wrapping.
    int32_t mNewFFTDataCount() const;

    /// Fill position: samples in the window, N once full. For tests and diagnostics; reading it
    /// while capture runs gives a recent value.
    uint32_t mFFTInputBufferFrameIndex() const;

    /// Logs the audio-thread events counted since the last call: dropped null, oversized and
    /// during-rebuild slices. Cheap when there is nothing to log; the capture controller and
    /// the display tick call it regularly.
    void logAudioThreadEvents();

    /// Events counted on the audio thread since the manager was made (for tests).
    struct AudioThreadEvents {
        uint32_t nullSlices = 0;
        uint32_t oversizedSlices = 0;
        uint32_t slicesDroppedDuringReinit = 0;
    };
    AudioThreadEvents audioThreadEvents() const;

private:
    /// Most units of unconsumed new data kept; far above what two readers need to see "new".
    static constexpr int32_t kMaxNewDataCount = 1 << 20;
    /// Longest lag behind the newest audio a read keeps (the lag of 4096-frame deliveries).
    static constexpr uint32_t kMaxReadLagFrames = 6144;
    /// Origin value meaning "the audio has no capture time".
    static constexpr int64_t kNoClock = std::numeric_limits<int64_t>::min();

    /// Copies the window ending at frame `end` into window_; false when the writer came round
    /// to part of it during the copy.
    bool copyWindowEndingAt(uint64_t end);

    const uint32_t mFFTInputBufferLen_;
    const uint64_t ringMask_;  // ring length - 1; the ring holds N + twice the longest lag

    // Writer: the audio thread (the main thread touches it only while capture is stopped).
    std::vector<float> ring_;
    std::atomic<uint64_t> appended_{0};
    // Host time at which frame 0 would have been captured, as the newest slice places it, and
    // the lag reads keep behind the newest audio; kNoClock and 0 for slices without a time.
    std::atomic<int64_t> originNs_{kNoClock};
    std::atomic<uint32_t> readLagFrames_{0};

    std::vector<float> window_;  // reader side (main thread): the samples of the last read
    std::atomic<int32_t> newDataCount_{0};
    std::atomic<bool> reinitInProcess_{false};

    std::atomic<uint32_t> nullSlices_{0};
    std::atomic<uint32_t> oversizedSlices_{0};
    std::atomic<uint32_t> droppedDuringReinit_{0};
    AudioThreadEvents loggedEvents_;  // main thread: what logAudioThreadEvents() reported so far
    std::atomic<uint32_t> lastOversizedFrames_{0};  // length of the last oversized slice, for the log

    std::unique_ptr<FFTHelper> helper_;  // main thread
};
