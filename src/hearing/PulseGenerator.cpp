/*
 * Produces the on/off amplitude envelope of the pulsed test tone. nextEnvelope() counts samples
 * through an on segment and then an off segment, and it draws each sample from one of two Ramp
 * objects: the rising one while on, the falling one while off. Each switch resets the ramp of the
 * new segment so that its fade starts from phase 0. The end of every off segment fires the cycle
 * callback.
 */
#include "hearing/PulseGenerator.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

#include "hearing/ToneGenerator.h"

namespace {
Q_LOGGING_CATEGORY(lcHearingPulse, "sonarium.hearing.pulse")
}

Ramp::Ramp(float sampleRate) : sampleRate_(sampleRate)
{
    setDuration(10.0f);
}

void Ramp::setDuration(float milliseconds)
{
    duration_ = milliseconds;
    // The step makes the phase cover a half turn in the fade's length; for example, 10 ms at 48000
    // Hz gives 3.1415925 / 480 ≈ 0.00654 rad per sample.
    radPerSample_ = ToneGenerator::kHalfTurn / (milliseconds / 1000.0f * sampleRate_);
    qCDebug(lcHearingPulse) << "ramp step" << radPerSample_ << "rad per sample";
}

float Ramp::nextPhase()
{
    float phase = currentPhase_ + radPerSample_;
    // Past 2π the raw phase drops by a half turn only, so it stays bounded but never falls back
    // below a half turn, and the clamped result below stays at its end value.
    if (phase > ToneGenerator::kTwoPi)
        phase -= ToneGenerator::kHalfTurn;
    currentPhase_ = phase;
    return std::min(phase, ToneGenerator::kHalfTurn);
}

float Ramp::fallingValue()
{
    const float x = (std::cos(nextPhase()) + 1.0f) * 0.5f;
    // Squaring the raised cosine keeps the value in [0, 1]: at phase 0 it gives 1, and at the
    // clamped half turn it gives 0.
    return x * x;
}

float Ramp::risingValue()
{
    const float x = (std::cos(nextPhase() + ToneGenerator::kHalfTurn) + 1.0f) * 0.5f;
    return x * x;
}

PulseGenerator::PulseGenerator(float sampleRate)
    : sampleRate_(sampleRate),
      onRamp_(sampleRate),
      offRamp_(sampleRate),
      highSamples_(int64_t(sampleRate * 0.29f)),
      lowSamples_(int64_t(sampleRate * 0.45f))
{
}

float PulseGenerator::nextEnvelope()
{
    if (upSegment_) {
        // Pre-increment together with "> highSamples_ + 1" keeps the on segment for highSamples_ +
        // 2 samples; with highSamples_ = 100 the switch comes on the 102nd call.
        if (++highCount_ > highSamples_ + 1) {
            upSegment_ = false;
            highCount_ = 0;
            offRamp_.reset();
        }
        // The switching sample still comes from the on ramp; the off ramp, reset just above,
        // starts on the next call.
        return onRamp_.risingValue();
    }
    if (++lowCount_ > lowSamples_ + 1) {
        upSegment_ = true;
        lowCount_ = 0;
        onRamp_.reset();
        if (cycleCompleteCallback_)
            cycleCompleteCallback_();
    }
    return offRamp_.fallingValue();
}

void PulseGenerator::reset()
{
    onRamp_.reset();
    offRamp_.reset();
    highCount_ = 0;
    lowCount_ = 0;
    upSegment_ = true;
}
