/*
 * Produces one audio sample per call for the ear test. glideTo() sets up a sweep of the phase step
 * from the last target frequency to a new one. nextPhase() then advances both the phase and the
 * sweep on each sample, and it fires the shift-finished callback once when the target is reached.
 * The sine and white-noise generators share this bookkeeping; the noise generator ignores the
 * phase value and draws from an xorshift64* state instead.
 */
#include "hearing/ToneGenerator.h"

#include <QRandomGenerator>

#include <cmath>

ToneGenerator::ToneGenerator(float sampleRate) : sampleRate_(sampleRate) {}

float ToneGenerator::currentFrequency() const
{
    return radPerSample_ * sampleRate_ / kTwoPi;
}

float ToneGenerator::glideTo(float frequencyHz, float durationMs)
{
    // Integer division drops the fraction of a second before the multiplication. At 44100 Hz, 2500
    // ms gives 2 × 44100 = 88200 samples. Anything under 1000 ms gives 0, so the step jumps to the
    // target after the first sample.
    transitionSamples_ = (int64_t(durationMs) / 1000) * int64_t(sampleRate_);
    transitionCount_ = 0;
    // The phase step is 2π·f/fs; for example, 1000 Hz at 44100 Hz gives about 0.1425 rad per
    // sample.
    startRadPerSample_ = kTwoPi / (sampleRate_ / lastFrequency_);
    endRadPerSample_ = kTwoPi / (sampleRate_ / frequencyHz);
    // Linear mode spreads the change over transitionSamples_ + 1 steps. Exponential mode uses the
    // per-sample ratio (f_end/f_start)^(1/N); for example, 1000 to 2000 Hz over N = 44100 gives
    // about 1.0000157.
    if (transitionMode_ == TransitionMode::linear)
        deltaRadPerSample_ = (endRadPerSample_ - startRadPerSample_) / float(transitionSamples_ + 1);
    else
        deltaRadPerSample_ = std::pow(frequencyHz / lastFrequency_, 1.0f / float(transitionSamples_));
    radPerSample_ = startRadPerSample_;
    lastFrequency_ = frequencyHz;
    destinationReached_ = false;
    return radPerSample_;
}

float ToneGenerator::nextPhase()
{
    currentPhase_ += radPerSample_;
    ++transitionCount_;
    // Once the sweep count is reached, the step snaps to the exact target, which discards
    // accumulated float error. destinationReached_ lets the callback fire only once until the next
    // glideTo().
    if (transitionCount_ < transitionSamples_) {
        if (transitionMode_ == TransitionMode::linear)
            radPerSample_ += deltaRadPerSample_;
        else
            radPerSample_ *= deltaRadPerSample_;
    } else if (!destinationReached_) {
        radPerSample_ = endRadPerSample_;
        destinationReached_ = true;
        if (shiftFinishedCallback_)
            shiftFinishedCallback_();
    }
    // Wrapped every turn: a float phase left to grow towards thousands of radians keeps too few
    // bits for the step, and low tones would sound several percent off their frequency.
    if (currentPhase_ > kTwoPi)
        currentPhase_ -= kTwoPi;
    return currentPhase_;
}

float ToneGenerator::nextSample()
{
    return std::sin(nextPhase());
}

WhiteNoiseToneGenerator::WhiteNoiseToneGenerator(float sampleRate)
    : ToneGenerator(sampleRate), state_(QRandomGenerator::global()->generate64() | 1u)
{
}

float WhiteNoiseToneGenerator::nextSample()
{
    // The phase still advances, so glides and their callback behave exactly as they do for the
    // sine.
    nextPhase();
    // This is an xorshift64* step. The seed was forced odd so the state is never zero, since a
    // zero state would stay zero. The top 32 bits of the multiplied state are scaled by 2^-32 into
    // [0, 1) and then mapped to [-1, 1).
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    const uint32_t random = uint32_t((state_ * 0x2545F4914F6CDD1DULL) >> 32);
    return float(double(random) * (1.0 / 4294967296.0) * 2.0 - 1.0);
}
