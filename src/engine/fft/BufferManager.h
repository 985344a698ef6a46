#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/fft/MathParams.h"

class FFTHelper;

// The FFT input window shared by the real-time audio thread and the main thread.
//
// The audio thread appends every rendered slice; once N samples (N = the frame size) have
// arrived since the manager was made or cleared, every append publishes the newest N samples
// in time order and counts one unit of new data. The main thread's spectrum readers take a
// windowed FFT of the newest published window, converted to power decibels and averaged over
// the last 15 reads (FFTHelper, SpectrumAverager).
//
// Hand-off: a single-producer single-consumer triple buffer. The writer fills its back slot
// and swaps it with the middle slot (release); the reader swaps a freshly published middle slot
// with its front slot (acquire) and reads the front slot only. Neither side ever waits, and the
// reader always sees one whole published window, never half of a slide. "Consumer" means the
// main thread: both spectrum timers read from it, one after the other.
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

    /// Appends one slice of `numFrames` mono float samples. Slides the window once it is full
    /// and then counts one unit of new data. An empty slice changes nothing; a null slice, a
    /// slice longer than N and a slice arriving after BeginReinit() are dropped and counted.
    void CopyAudioDataToFFTInputBuffer(const float* inData, uint32_t numFrames);

    /// False once BeginReinit() was called: the capture chain is being rebuilt.
    bool CanAcceptAudio() const;

    // ---- main thread ----

    /// Windows a private copy of the newest published window with `params.window`, takes the
    /// real FFT and writes N/2 averaged power levels into `outFFTData`:
    ///     out[k] = mean over the last <=15 reads of 10 * log10(|X[k] / N|^2 + 1.5849e-13)  [dB, ref 1]
    /// with X the DFT of the windowed samples (bin 0 is DC alone). Then consumes one unit of new
    /// data (never below zero). A null `outFFTData` computes nothing but still consumes a unit.
    void ReadSpectrum(float* outFFTData, MathParams params);

    /// Capture stopped only. Empties the window (fill position 0, zero samples) and forgets the
    /// pending new-data units, so the next read waits for a full window of fresh samples.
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
    static constexpr uint32_t kFreshBit = 0x4u;  // set on the middle index when just published
    static constexpr uint32_t kIndexMask = 0x3u;

    void publishNewestWindow();

    const uint32_t mFFTInputBufferLen_;


    // Writer side (audio thread; the main thread touches it only while capture is stopped).
    std::vector<float> history_;  // ring of the newest N samples
    uint32_t historyWritePos_ = 0;
    std::atomic<uint32_t> fillPosition_{0};
    uint32_t backSlot_ = 0;

    // Triple buffer of published windows, each N samples in time order.
    std::array<std::vector<float>, 3> slots_;
    std::atomic<uint32_t> middleSlot_{1};
    uint32_t frontSlot_ = 2;  // reader side (main thread)

    std::atomic<int32_t> newDataCount_{0};
    std::atomic<bool> reinitInProcess_{false};

    std::atomic<uint32_t> nullSlices_{0};
    std::atomic<uint32_t> oversizedSlices_{0};
    std::atomic<uint32_t> droppedDuringReinit_{0};
    AudioThreadEvents loggedEvents_;  // main thread: what logAudioThreadEvents() reported so far
    std::atomic<uint32_t> lastOversizedFrames_{0};  // length of the last oversized slice, for the log

    std::unique_ptr<FFTHelper> helper_;  // main thread
};
