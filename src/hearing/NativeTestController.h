#pragma once
#include <QVariantMap>

#include <array>
#include <atomic>
#include <memory>
#include <optional>

#include "hearing/HearingTestClock.h"
#include "hearing/Iso226.h"
#include "hearing/PulseGenerator.h"
#include "hearing/TestEar.h"
#include "hearing/ToneGenerator.h"

#include "platform/audio/ToneOutput.h"

/// Told when a tracking test has run its whole time, or could not go on.
class TestControllerDelegate {
public:
    virtual ~TestControllerDelegate() = default;
    virtual void testFinished() = 0;
    /// The output did not start, failed, stopped playing or changed device: the test is stopped
    /// (no clock) and what the listener heard since the last check is unknown. `reason` says why,
    /// in the user's language.
    virtual void testOutputFailed(const QString& /*reason*/) {}
};

/// Tracking audiometry for one ear (or both at once without headphones): a pulsed tone
/// (290 ms on, 450 ms off) glides along a fixed route from 1 kHz up to 12 kHz, down to 125 Hz
/// and back; its level falls by 10 dB/s while the user holds the hearing button and rises by
/// 10 dB/s while it is released, following the 0-phon ISO 226 contour so that flat hearing
/// gives a flat gain. The tone goes to the ear under test (channel 0 left, 1 right; every
/// channel for both ears); the other channel carries a white noise at 2^-24 × 10 (about
/// -124.5 dBFS). The test runs 150 s of playing time, then stops and tells its delegate.
///
/// Playing time is what the output really played: a second of the clock counts only when the
/// output is Playing at its tick (an output still opening adds nothing). An output that failed
/// (the server went away or hung, the stream moved to another device) stops the test and the
/// delegate hears testOutputFailed(); so does an output that cannot start.
///
/// Threads: everything on the main thread, except the render callback and the glide chaining
/// (the output's audio thread). The gain, the button state, the queue position and the
/// sounding frequency are shared through relaxed atomics: a value one buffer old is fine.
class NativeTestController {
public:
    /// The route: (target frequency Hz, glide ms); a glide lasts the whole seconds of its time.
    struct QueueEntry {
        float frequencyHz;
        float glideMs;
    };
    static const std::array<QueueEntry, 33> kTestQueue;
    static constexpr float kInitialGain = 0.01f;            // -40 dBFS
    static constexpr float kNoiseFloor24Bit = 5.9604645e-8f;  // 2^-24, the lowest gain

    /// Plays through `output` (default: HearingToneOutputs::make()). Plays nothing yet.
    explicit NativeTestController(TestEar earSide, std::unique_ptr<ToneOutput> output = {});
    ~NativeTestController();
    NativeTestController(const NativeTestController&) = delete;
    NativeTestController& operator=(const NativeTestController&) = delete;

    TestEar earSide() const { return earSide_; }
    /// True once startTest() ran.
    bool hasStarted() const { return started_; }
    qint64 testQueueIndex() const { return testQueueIndex_.load(std::memory_order_relaxed); }
    /// Held weakly: it must outlive the controller or be cleared.
    void setTestDelegate(TestControllerDelegate* delegate) { testDelegate_ = delegate; }
    TestControllerDelegate* testDelegate() const { return testDelegate_; }
    bool isResponding() const { return isResponding_.load(std::memory_order_relaxed); }
    void setIsResponding(bool responding) { isResponding_.store(responding, std::memory_order_relaxed); }

    /// Builds the generators, starts the first glide and the output; when the output accepts,
    /// the one-second clock starts. A refused output is logged ("Could not start engine: ..."),
    /// the test stays stopped (no clock, so it never finishes without sound) and the delegate
    /// hears testOutputFailed(). Once per controller.
    void startTest();
    /// Pauses the output (fading out) and the clock.
    void pauseTest();
    /// Plays again and restarts the clock; a refused output is logged ("Could not resume
    /// engine: ..."), the test stays paused and the delegate hears testOutputFailed().
    void resumeTest();
    /// Stops the output (dropping what was queued) and the clock.
    void stopTest();
    /// Gain back to 0.01, running time to 0, the route to entry 0 (the glide in progress goes on;
    /// the next one goes to entry 1).
    void resetTest();
    /// Running time / test length, 0 to 1.
    float getProgress() const { return float(currentTestDuration_) / float(overallTestDuration_); }
    /// True while the clock runs (started or resumed, not paused, stopped or finished).
    bool isRunning() const { return secondsTickTimer_ != nullptr; }
    /// True while the clock runs and the output plays, so what getResult() says is what the
    /// listener hears. When the output has failed, first stops the test and tells the delegate
    /// (testOutputFailed), then answers false.
    bool confirmPlaying();
    /// True once confirmPlaying() found the output playing since startTest() or resetTest(): the
    /// listener may have heard this run's tone.
    bool hasPlayed() const { return hasPlayed_; }
    /// This moment: "timestamp" (seconds since 1970, double), "frequency" (Hz) and "gain"
    /// (20·log10 of the gain, dBFS), the two integers rounded to two decimals and then truncated
    /// toward zero. Empty before startTest().
    QVariantMap getResult() const;

    /// One second of running time passed (the clock calls it): at the end of the test the
    /// output stops, the controller resets and the delegate hears testFinished() once.
    void secondTick();

    qint64 currentTestDuration() const { return currentTestDuration_; }
    qint64 overallTestDuration() const { return overallTestDuration_; }
    /// The linear gain now (main thread reads a value at most one frame old).
    float currentGainValue() const { return currentGainValue_.load(std::memory_order_relaxed); }

private:
    void renderAudio(float* const* channels, int channelCount, uint32_t frames);  // audio thread
    void advanceTestQueue();                                                     // audio thread
    void startSecondsClock();
    void failForOutput(const ToneOutputStatus& status);
    /// Tells the delegate, in the user's language, why the output cannot play (`failure`, or
    /// what the output says now).
    void tellOutputFailed(std::optional<ToneOutputFailure> failure = std::nullopt);

    const TestEar earSide_;
    std::unique_ptr<ToneOutput> output_;
    const Iso226 iso226_;
    std::unique_ptr<ToneGenerator> toneGenerator_;
    std::unique_ptr<WhiteNoiseToneGenerator> whiteNoiseGenerator_;
    std::unique_ptr<PulseGenerator> pulseGenerator_;
    std::atomic<qint64> testQueueIndex_{0};
    std::atomic<float> currentGainValue_{kInitialGain};
    std::atomic<bool> isResponding_{false};
    std::atomic<float> soundingFrequency_{0.0f};
    float lastWeightdB_ = 0.0f;  // audio thread
    TestControllerDelegate* testDelegate_ = nullptr;
    std::unique_ptr<HearingTestTimer> secondsTickTimer_;
    qint64 currentTestDuration_ = 0;
    qint64 overallTestDuration_;
    bool started_ = false;
    bool hasPlayed_ = false;
};
