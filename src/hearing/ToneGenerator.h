#pragma once
#include <cstdint>
#include <functional>

/// Glide law of a tone: an exponential sweep (constant frequency ratio per sample) or a linear
/// one (constant phase-step change per sample).
enum class TransitionMode : uint8_t { logarithmic = 0, linear = 1 };

/// A sine tone whose frequency glides from the previous target to the next one; the glide
/// lasts the whole seconds of its duration (below one second it jumps). Single precision
/// throughout, with the constants below; the phase is kept within one turn.
///
/// Threads: nextSample(), nextPhase() and the glide-finished callback run on the audio thread
/// (no allocation, no lock); glideTo() is called once before the audio starts and afterwards
/// only from inside the callback. currentFrequency() reads the audio thread's state: call it
/// there, or while no audio runs.
class ToneGenerator {
public:
    static constexpr float kTwoPi = 6.283185f;
    static constexpr float kHalfTurn = 3.1415925f;

    /// fs in Hz. Silent (0 Hz) until the first glideTo(); the first glide starts at 1000 Hz.
    explicit ToneGenerator(float sampleRate);
    virtual ~ToneGenerator() = default;

    /// Called once when a glide reaches its target (audio thread, inside nextPhase()).
    const std::function<void()>& shiftFinishedCallback() const { return shiftFinishedCallback_; }
    void setShiftFinishedCallback(std::function<void()> callback) { shiftFinishedCallback_ = std::move(callback); }

    /// The frequency sounding now: radPerSample × fs / 2π, in Hz.
    float currentFrequency() const;
    /// Starts a glide to `frequencyHz` over `durationMs` (whole seconds count); answers the new
    /// phase step.
    float glideTo(float frequencyHz, float durationMs);
    /// The phase of the next sample, advancing the glide.
    float nextPhase();
    /// sin(nextPhase()), in [-1, 1].
    virtual float nextSample();

    void setTransitionMode(TransitionMode mode) { transitionMode_ = mode; }
    float sampleRate() const { return sampleRate_; }
    int64_t transitionSamples() const { return transitionSamples_; }

private:
    std::function<void()> shiftFinishedCallback_;
    bool destinationReached_ = false;
    float lastFrequency_ = 1000.0f;
    float endRadPerSample_ = 0.0f;
    float startRadPerSample_ = 0.0f;
    float radPerSample_ = 0.0f;
    float deltaRadPerSample_ = 0.0f;
    float currentPhase_ = 0.0f;
    TransitionMode transitionMode_ = TransitionMode::logarithmic;
    int64_t transitionSamples_ = 0;
    int64_t transitionCount_ = 0;
    float sampleRate_;
};

/// White noise with the glide bookkeeping of the tone (its callback fires the same way):
/// uniform values in [-1, 1) from a fast generator seeded once, so the audio thread never
/// waits for the system's random source.
class WhiteNoiseToneGenerator final : public ToneGenerator {
public:
    explicit WhiteNoiseToneGenerator(float sampleRate);
    float nextSample() override;

private:
    uint64_t state_;  // xorshift64* state
};
