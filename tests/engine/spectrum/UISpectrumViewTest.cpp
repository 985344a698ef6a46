/*
 * Tests UISpectrumView, first without audio capture and then with an audio server. The offline
 * tests write a synthetic sine straight into the view's BufferManager and call invalidate to run
 * one tick. A RecordingDelegate then shows what the view handed on, and in what order. Other tests
 * check which frame sizes setMathParams accepts and that changing them leaves capture stopped. The
 * fixture tests loop a 1 kHz tone into a test sink whose source becomes the preferred input, so
 * startAnimation captures that tone, and they compare the captured levels with a standalone
 * SpectrumAnalysis of the same tone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/capture/SAudioController.h"
#include "engine/fft/BufferManager.h"
#include "engine/spectrum/MaximusDelegate.h"
#include "spectrumview/UISpectrumView.h"
#include "platform/audio/AudioSession.h"
#include "support/LogCapture.h"
#include "support/PulseTestSink.h"
#include "support/TestSupport.h"

namespace {

/// Records every call it receives, in order.
class RecordingDelegate : public QObject, public MaximusDelegate {
public:
    // Keeps only the latest list; the order of calls across both overrides is kept in calls.
    void setFullOctaveOutput(const QList<float>& levels) override
    {
        calls.append(QStringLiteral("setFullOctaveOutput"));
        fullOctave = levels;
    }
    // Only the local and held peaks and the first and last level arguments are kept; each call
    // overwrites the values of the previous one.
    void setMaximus(const QList<QVariantMap>& local, const QList<QVariantMap>& holdedMax, const QList<QVariantMap>&,
                    float dba, float, float, float dbz) override
    {
        calls.append(QStringLiteral("setMaximus"));
        localPeaks = local;
        heldMaximumPeaks = holdedMax;
        lastDba = dba;
        lastDbz = dbz;
    }

    QStringList calls;
    QList<float> fullOctave;
    QList<QVariantMap> localPeaks, heldMaximumPeaks;
    float lastDba = 0, lastDbz = 0;
};

// Sample i is amplitude·sin(2π·frequency·i/44100), so the tone assumes a 44.1 kHz rate; for
// frequency 20·44100/512 exactly 20 periods fit into 512 frames.
std::vector<float> tone(double amplitude, double frequency, size_t frames)
{
    std::vector<float> samples(frames);
    for (size_t i = 0; i < frames; ++i)
        samples[i] = float(amplitude * std::sin(2.0 * std::numbers::pi * frequency * double(i) / 44100.0));
    return samples;
}

/// Appends a whole window of a tone to the view's FFT input, as the capture thread would.
void feedWindow(UISpectrumView& view, double amplitude, double frequency)
{
    BufferManager* manager = view.audioController()->getBufferManagerInstance();
    ASSERT_NE(manager, nullptr);
    // The tone is exactly one FFT input length long, so a single copy fills a whole window.
    const std::vector<float> samples = tone(amplitude, frequency, manager->mFFTInputBufferLen());
    manager->CopyAudioDataToFFTInputBuffer(samples.data(), uint32_t(samples.size()));
}

TEST(UISpectrumView, MakingTheViewOpensNoCaptureStream)
{
    UISpectrumView view;
    EXPECT_FALSE(view.isAnimating());
    EXPECT_FALSE(view.audioController()->isIOUnitRunning());
    EXPECT_EQ(view.mathParams(), (MathParams{MathParams::Rectangle, 512}));
}

class RefusedFrameSizes : public testing::TestWithParam<int32_t> {};

TEST_P(RefusedFrameSizes, AreLoggedAndKeepTheOldParameters)
{
    UISpectrumView view;
    view.setMathParams({MathParams::Hann, 2048});
    TestSupport::LogCapture log;
    view.setMathParams({MathParams::Hamming, GetParam()});
    EXPECT_EQ(view.mathParams(), (MathParams{MathParams::Hann, 2048}));
    EXPECT_EQ(view.audioController()->getBufferManagerInstance()->mFFTInputBufferLen(), 2048u);
    // The refused value must appear in the log, and neither the parameters nor the buffer length
    // may change.
    EXPECT_TRUE(log.contains(QStringLiteral("FFT size %1 refused").arg(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(NotPowersOfTwoFrom256To16384, RefusedFrameSizes, testing::Values(0, 128, 1000, 3072, 32768, -512));

TEST(UISpectrumView, AcceptedFrameSizeRebuildsTheWindowWithoutStartingCapture)
{
    UISpectrumView view;
    view.setMathParams({MathParams::BlackmanHarris, 4096});
    EXPECT_EQ(view.mathParams(), (MathParams{MathParams::BlackmanHarris, 4096}));
    EXPECT_EQ(view.audioController()->getBufferManagerInstance()->mFFTInputBufferLen(), 4096u);
    EXPECT_FALSE(view.audioController()->isIOUnitRunning());
}

TEST(UISpectrumView, TickHandsTheFullOctaveLevelsAndThenThePeaksAndLevelsToTheDelegate)
{
    UISpectrumView view;
    view.setScaleType(SpectrumAnalysis::Linear);
    view.setHoldMaximum(true);
    RecordingDelegate delegate;
    view.setMaximusDelegate(&delegate);

    view.invalidate();
    // With nothing copied into the FFT input since construction, a tick hands nothing to the
    // delegate.
    EXPECT_TRUE(delegate.calls.isEmpty()) << "no new audio, no call";

    // 20·44100/512 ≈ 1722.66 Hz lies exactly on bin 20, so the reported peak frequency can be
    // compared with float equality.
    const double binFrequency = 20 * 44100.0 / 512;  // bin 20 of the default 512-sample window
    feedWindow(view, 0.5, binFrequency);
    view.invalidate();
    EXPECT_EQ(delegate.calls, (QStringList{QStringLiteral("setFullOctaveOutput"), QStringLiteral("setMaximus")}));
    EXPECT_EQ(delegate.fullOctave.size(), 10);
    ASSERT_EQ(delegate.localPeaks.size(), 1);
    EXPECT_FLOAT_EQ(delegate.localPeaks[0].value(QStringLiteral("frequency")).toFloat(), float(binFrequency));
    EXPECT_EQ(delegate.heldMaximumPeaks.size(), 1);
    // Expected level is 20·log10(0.25) ≈ −12.04 dB for the 0.5-amplitude tone.
    EXPECT_NEAR(delegate.lastDbz, 20 * std::log10(0.25), 0.01);
    // Half of the 512-sample window.
    EXPECT_EQ(view.getFftArray().size(), 256);
}

TEST(UISpectrumView, DestroyedDelegateIsNoLongerCalled)
{
    UISpectrumView view;
    auto delegate = std::make_unique<RecordingDelegate>();
    view.setMaximusDelegate(delegate.get());
    // Destroying the delegate must by itself clear the view's pointer, without any call to the
    // view.
    delegate.reset();
    EXPECT_EQ(view.maximusDelegate(), nullptr);
    feedWindow(view, 0.5, 1000.0);
    view.invalidate();  // must not reach the destroyed delegate
    // The analysis still runs and fills its ten full-octave levels when no delegate is set.
    EXPECT_EQ(view.analysis().fullOctaveOutput().size(), 10);
}

// ---- with the audio server ----

class CapturingSpectrumView : public testing::Test {
protected:
    void SetUp() override
    {
        SONARIUM_REQUIRE_AUDIO_SERVER();
        sink_ = std::make_unique<PulseTestSink>(QStringLiteral("spectrum-view"));
        ASSERT_TRUE(sink_->playLooped(PulseTestSink::sine(1000, 0.5, 441)));
        // Capture then reads the tone that is played into the sink.
        AudioSession::sharedInstance().setPreferredInput(sink_->sourceName());
    }

    std::unique_ptr<PulseTestSink> sink_;
};

TEST_F(CapturingSpectrumView, ChangingTheFrameSizeRestartsCaptureOnlyWhenItWasRunning)
{
    UISpectrumView view;
    view.startAnimation();
    ASSERT_TRUE(view.audioController()->isIOUnitRunning());
    // Capture was running, so the new frame size must leave it running.
    view.setMathParams({MathParams::Hann, 4096});
    EXPECT_TRUE(view.audioController()->isIOUnitRunning());

    view.stopAnimation();
    view.setMathParams({MathParams::Hann, 1024});
    EXPECT_FALSE(view.audioController()->isIOUnitRunning());
}

TEST_F(CapturingSpectrumView, CapturedToneReadsLikeTheSameToneComputedDirectly)
{
    // The captured 1 kHz tone must give the levels the analysis gives the same synthetic tone
    // (the DC filter takes about 0.03 dB at 1 kHz).
    UISpectrumView view;
    view.setMathParams({MathParams::Hann, 2048});
    RecordingDelegate delegate;
    view.setMaximusDelegate(&delegate);
    view.startAnimation();
    // At least 40 ticks have to reach the delegate before the captured levels are compared.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return delegate.calls.count(QStringLiteral("setMaximus")) >= 40; }));
    view.stopAnimation();

    BufferManager manager(2048);
    SpectrumAnalysis reference;
    const std::vector<float> samples = tone(0.5, 1000.0, 2048 * 4);
    // The reference analyses one 2048-sample slice, the last of four windows of the synthetic
    // tone.
    manager.CopyAudioDataToFFTInputBuffer(samples.data() + 2048 * 3, 2048);
    ASSERT_TRUE(reference.processTick(&manager, MathParams::Hann));
    // The 0.1 dB tolerance covers the DC filter's loss of about 0.03 dB at 1 kHz.
    EXPECT_NEAR(delegate.lastDba, reference.weightedLevels().dba, 0.1);
    EXPECT_NEAR(delegate.lastDbz, reference.weightedLevels().dbz, 0.1);
}

}  // namespace
