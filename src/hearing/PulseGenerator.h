#pragma once
#include <cstdint>
#include <functional>

/// A raised-cosine fade: the phase runs from 0 to a half turn in `duration` ms and stays there.
/// Audio thread, except construction and setDuration().
class Ramp {
public:
    explicit Ramp(float sampleRate);
    void reset() { currentPhase_ = 0.0f; }
    /// Sets the fade length in ms (logged).
    void setDuration(float milliseconds);
    float nextPhase();
    /// ((cos φ + 1) / 2)²: from 1 to 0, then exactly 0.
    float fallingValue();
    /// ((cos(φ + π) + 1) / 2)²: from 0 to 1, then exactly 1.
    float risingValue();

private:
    float sampleRate_;
    float duration_ = 10.0f;
    float radPerSample_ = 0.0f;
    float currentPhase_ = 0.0f;
};

/// The on/off envelope of the test tone: on for 290 ms, off for 450 ms, each segment starting
/// with a 10 ms fade; one cycle is highSamples + 2 samples on and lowSamples + 2 off.
/// Audio thread, except construction.
class PulseGenerator {
public:
    explicit PulseGenerator(float sampleRate);

    /// Called at the end of every off segment (audio thread).
    void setCycleCompleteCallback(std::function<void()> callback) { cycleCompleteCallback_ = std::move(callback); }
    /// The envelope of the next sample, in [0, 1].
    float nextEnvelope();
    /// Back to the start of an on segment, from silence.
    void reset();

    int64_t highSamples() const { return highSamples_; }
    int64_t lowSamples() const { return lowSamples_; }

private:
    float sampleRate_;
    Ramp onRamp_;
    Ramp offRamp_;
    float highMs_ = 290.0f;
    float lowMs_ = 450.0f;
    int64_t highCount_ = 0;
    int64_t lowCount_ = 0;
    int64_t highSamples_;
    int64_t lowSamples_;
    bool upSegment_ = true;
    std::function<void()> cycleCompleteCallback_;
};
