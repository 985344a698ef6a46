/*
 * Runs one tracking test. startTest() builds the tone, pulse and noise generators at the output's
 * sample rate and gives the output a render callback; on every frame that callback moves the
 * shared gain 10 dB/s down or up with the button and along the ISO 226 contour. The end of each
 * glide chains the next route entry from the audio thread. A main-thread clock ticking once a
 * second checks the output through confirmPlaying(), counts only played seconds and, at the test
 * length, pauses, resets and reports. Pausing, stopping and output failures all drop that clock.
 */
#include "hearing/NativeTestController.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

#include "services/RemoteFeatureFlags.h"
#include "hearing/HearingOutputCheck.h"
#include "hearing/HearingToneOutputs.h"
#include "platform/audio/ToneOutput.h"
#include "platform/foundation/Localization.h"

namespace {

Q_LOGGING_CATEGORY(lcHearingTest, "sonarium.hearing.test")

constexpr qint64 kTrackingTestSeconds = 150;
constexpr qint64 kTrackingShortTestSeconds = 10;
constexpr float kTrackingDbPerSecond = 10.0f;
constexpr float kEighthOctaveBelow = 0.9170040f;  // 2^(-1/8)
constexpr float kEighthOctaveAbove = 1.0905077f;  // 2^(1/8)

/// Rounds to two decimals (halves away from zero), then drops the fraction toward zero.
qint64 trackingRoundedThenTruncated(double value)
{
    // For example, 1234.567 becomes 123456.7, which rounds to 123457, then 1234.57, then truncates
    // to 1234; −12.3456 gives −12.35 and then −12.
    return qint64(std::round(value * 100.0) / 100.0);
}

}  // namespace

// The route starts at 1 kHz and climbs through eighth-octave pairs around 2, 4 and 8 kHz to 12
// kHz. It then falls pair by pair to 125 Hz and climbs back to 1 kHz. advanceTestQueue() wraps to
// entry 0 after the last entry.
const std::array<NativeTestController::QueueEntry, 33> NativeTestController::kTestQueue = {{
    {1000, 0},
    {1000, 5000},
    {kEighthOctaveBelow * 2000, 4000},
    {kEighthOctaveAbove * 2000, 6000},
    {kEighthOctaveBelow * 4000, 4000},
    {kEighthOctaveAbove * 4000, 6000},
    {kEighthOctaveBelow * 8000, 4000},
    {kEighthOctaveAbove * 8000, 4000},
    {kEighthOctaveBelow * 12000, 4000},
    {12000, 3000},
    {kEighthOctaveBelow * 12000, 3000},
    {kEighthOctaveAbove * 8000, 4000},
    {kEighthOctaveBelow * 8000, 6000},
    {kEighthOctaveAbove * 4000, 4000},
    {kEighthOctaveBelow * 4000, 6000},
    {kEighthOctaveAbove * 2000, 4000},
    {kEighthOctaveBelow * 2000, 6000},
    {kEighthOctaveAbove * 1000, 4000},
    {kEighthOctaveBelow * 1000, 6000},
    {kEighthOctaveAbove * 500, 4000},
    {kEighthOctaveBelow * 500, 6000},
    {kEighthOctaveAbove * 250, 4000},
    {kEighthOctaveBelow * 250, 6000},
    {kEighthOctaveAbove * 125, 4000},
    {125, 3000},
    {kEighthOctaveAbove * 125, 3000},
    {kEighthOctaveBelow * 250, 4000},
    {kEighthOctaveAbove * 250, 6000},
    {kEighthOctaveBelow * 500, 4000},
    {kEighthOctaveAbove * 500, 6000},
    {kEighthOctaveBelow * 1000, 4000},
    {1000, 3000},
    {1000, 2500},
}};

NativeTestController::NativeTestController(TestEar earSide, std::unique_ptr<ToneOutput> output)
    : earSide_(earSide),
      output_(output ? std::move(output) : HearingToneOutputs::make()),
      overallTestDuration_(RemoteFeatureFlags::isDebug() ? kTrackingShortTestSeconds : kTrackingTestSeconds)
{
}

NativeTestController::~NativeTestController()
{
    // No render callback may run once the generators are gone.
    output_->stop();
    // Members are destroyed in reverse order of declaration, which would free the generators
    // before output_. Resetting output_ here releases the output, and the callback that captures
    // this, before them.
    output_.reset();
}

void NativeTestController::startTest()
{
    // started_ is set before the output is asked to start, so even a refused start cannot be
    // retried on this controller.
    if (started_)
        return;
    started_ = true;
    const float sampleRate = float(output_->sampleRate());
    pulseGenerator_ = std::make_unique<PulseGenerator>(sampleRate);
    whiteNoiseGenerator_ = std::make_unique<WhiteNoiseToneGenerator>(sampleRate);
    toneGenerator_ = std::make_unique<ToneGenerator>(sampleRate);
    const QueueEntry& entry = kTestQueue[size_t(testQueueIndex())];
    toneGenerator_->glideTo(entry.frequencyHz, entry.glideMs);
    // This is stored now so that getResult() has a frequency before the first buffer renders.
    soundingFrequency_.store(toneGenerator_->currentFrequency(), std::memory_order_relaxed);
    toneGenerator_->setShiftFinishedCallback([this] { advanceTestQueue(); });

    // The callback captures this; the destructor stops the output before any member the callback
    // uses is freed.
    output_->setRenderCallback([this](float* const* channels, int channelCount, uint32_t frames) {
        renderAudio(channels, channelCount, frames);
    });
    QString error;
    if (!output_->start(error)) {
        qCWarning(lcHearingTest).noquote() << "Could not start engine: " + error;
        tellOutputFailed();
        return;
    }
    startSecondsClock();
}

void NativeTestController::pauseTest()
{
    // Dropping the clock keeps paused time out of the count; resumeTest() makes a new clock.
    output_->pause();
    secondsTickTimer_.reset();
}

void NativeTestController::resumeTest()
{
    // Before startTest() there are no generators and no render callback, so there is nothing to
    // resume.
    if (!started_)
        return;
    QString error;
    if (!output_->resume(error)) {
        qCWarning(lcHearingTest).noquote() << "Could not resume engine: " + error;
        tellOutputFailed();
        return;
    }
    startSecondsClock();
}

bool NativeTestController::confirmPlaying()
{
    // Not running covers the states before start, paused, stopped and finished; hasPlayed_ is left
    // unchanged.
    if (!isRunning())
        return false;
    // One reading: the output may change between two, and a failure is told with its reason.
    const ToneOutputStatus status = output_->status();
    switch (status.state) {
    case ToneOutputState::Playing:
        hasPlayed_ = true;
        return true;
    case ToneOutputState::Failed:
        failForOutput(status);
        return false;
    case ToneOutputState::Opening:
    case ToneOutputState::Stopped:
        return false;
    }
    return false;
}

void NativeTestController::failForOutput(const ToneOutputStatus& status)
{
    qCWarning(lcHearingTest).noquote() << "The test tone stopped: " + status.failureReason;
    // The test is stopped before the delegate is told, so the delegate already sees isRunning() as
    // false.
    stopTest();
    tellOutputFailed(status.failure);
}

// With no failure given, the output's current failure() picks the message key.
void NativeTestController::tellOutputFailed(std::optional<ToneOutputFailure> failure)
{
    // The log has the server's details; the listener reads why in their own language.
    if (testDelegate_)
        testDelegate_->testOutputFailed(
            Localization::localizedString(HearingOutputCheck::failureKey(failure.value_or(output_->failure()))));
}

void NativeTestController::stopTest()
{
    output_->stop();
    // A clock left running would finish (and report) a test that no longer plays.
    secondsTickTimer_.reset();
}

void NativeTestController::resetTest()
{
    currentGainValue_.store(kInitialGain, std::memory_order_relaxed);
    currentTestDuration_ = 0;
    testQueueIndex_.store(0, std::memory_order_relaxed);
    hasPlayed_ = false;
}

QVariantMap NativeTestController::getResult() const
{
    if (!started_)
        return {};
    // For example, a gain of 0.01 gives 20·log10(0.01) = −40 dB, and the floor of 2^-24 gives
    // about −144.5 dB.
    const double gainDb = 20.0 * std::log10(double(currentGainValue()));
    return {
        {QStringLiteral("timestamp"), double(HearingTestClock::now().toMSecsSinceEpoch()) / 1000.0},
        {QStringLiteral("frequency"), trackingRoundedThenTruncated(soundingFrequency_.load(std::memory_order_relaxed))},
        {QStringLiteral("gain"), trackingRoundedThenTruncated(gainDb)},
    };
}

void NativeTestController::startSecondsClock()
{
    // isRunning() reads this pointer, so every path that stops the test resets it.
    secondsTickTimer_ = HearingTestClock::scheduleRepeating(1000, [this] { secondTick(); });
}

void NativeTestController::secondTick()
{
    // A second the listener did not hear is not test time.
    if (!confirmPlaying())
        return;
    // With a length of 10, played ticks 1 to 9 return here and the 10th finishes the test.
    if (++currentTestDuration_ < overallTestDuration_)
        return;
    // Faded out rather than cut; the output closes with the controller.
    output_->pause();
    secondsTickTimer_.reset();
    // This zeroes the running time and hasPlayed_, so any later resume counts from zero.
    resetTest();
    if (testDelegate_)
        testDelegate_->testFinished();
}

void NativeTestController::advanceTestQueue()
{
    // After the last of the 33 entries the route starts over from entry 0.
    qint64 index = testQueueIndex_.load(std::memory_order_relaxed) + 1;
    if (index >= qint64(kTestQueue.size()))
        index = 0;
    testQueueIndex_.store(index, std::memory_order_relaxed);
    const QueueEntry& entry = kTestQueue[size_t(index)];
    toneGenerator_->glideTo(entry.frequencyHz, entry.glideMs);
}

void NativeTestController::renderAudio(float* const* channels, int channelCount, uint32_t frames)
{
    if (!toneGenerator_ || !pulseGenerator_ || frames == 0)
        return;
    const float sampleRate = toneGenerator_->sampleRate();
    // This is the per-frame ratio for 10 dB/s. At 48 kHz, 10^(10/48000/20) ≈ 1.000024, and 48000
    // such frames change the gain by 10 dB.
    const float step = std::pow(10.0f, kTrackingDbPerSecond / sampleRate / 20.0f);
    const float weight = iso226_.thresholdWeightAt(toneGenerator_->currentFrequency());
    // The change in contour weight since the last buffer is spread evenly over this buffer's
    // frames, so the level follows the curve without a jump. Because lastWeightdB_ starts at 0,
    // the first buffer moves from 0 dB to the first weight.
    const float contourStep = std::pow(10.0f, (weight - lastWeightdB_) / float(frames) / 20.0f);
    lastWeightdB_ = weight;
    // Holding the button divides by the step and lowers the level; releasing it multiplies. The
    // contour factor applies either way.
    const float factor = (isResponding() ? 1.0f / step : step) * contourStep;
    const bool bothEars = earSide_ == TestEar::Both;
    const int toneChannel = earSide_ == TestEar::Right ? 1 : 0;
    const int noiseChannel = 1 - toneChannel;

    for (uint32_t i = 0; i < frames; ++i) {
        float gain = currentGainValue_.load(std::memory_order_relaxed) * factor;
        if (gain >= 1.0f)
            gain = 1.0f;
        // The negated comparison also catches a NaN gain and pulls it up to the floor.
        if (!(gain > kNoiseFloor24Bit))
            gain = kNoiseFloor24Bit;
        currentGainValue_.store(gain, std::memory_order_relaxed);
        const float tone = toneGenerator_->nextSample();
        const float envelope = pulseGenerator_->nextEnvelope();
        const float noise = whiteNoiseGenerator_ ? whiteNoiseGenerator_->nextSample() : 0.0f;
        const float out = tone * envelope * gain;
        if (bothEars) {
            for (int channel = 0; channel < channelCount; ++channel)
                channels[channel][i] = out;
        } else if (channelCount >= 2) {
            channels[toneChannel][i] = out;
            // The noise level is fixed: it does not follow the tone's gain or the pulse envelope.
            channels[noiseChannel][i] = noise * kNoiseFloor24Bit * 10.0f;
        }
    }
    // This is stored once per buffer, so the frequency that getResult() reports can be up to one
    // buffer old.
    soundingFrequency_.store(toneGenerator_->currentFrequency(), std::memory_order_relaxed);
}
