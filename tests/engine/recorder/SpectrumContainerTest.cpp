/*
 * Exercises the spectrum container view against recording delegates. Tests feed synthetic sine
 * audio straight into the view's buffer manager, stop the periodic data tick and call provideData
 * by hand, then inspect what the delegate received. Other tests check the order of the per-tick
 * callbacks, that a destroyed delegate is forgotten, which FFT sizes are accepted, how calibration
 * curves are installed, the plot rectangle's geometry, and how a new layout affects a running
 * capture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "RecorderTestDoubles.h"
#include "support/TestSupport.h"
#include "engine/calibration/Calibration.h"
#include "engine/capture/SAudioController.h"
#include "engine/fft/BufferManager.h"
#include "spectrumview/UISpectrumContainerView.h"
#include "spectrumview/UISpectrumView.h"
#include "support/PulseTestSink.h"

namespace {

// Reaches the buffer that capture writes into, so tests can append samples without a microphone.
BufferManager& bufferManagerOf(UISpectrumContainerView& container)
{
    return *container.spectrumView()->audioController()->getBufferManagerInstance();
}

/// Appends `frames` samples of a sine at `frequencyHz` in slices of 256, as capture would.
void feedSine(BufferManager& manager, double frequencyHz, double amplitude, size_t frames)
{
    // Each sample's phase comes from its absolute index start + k, so consecutive slices form one
    // unbroken sine. frames is rounded up to a multiple of 256: for example, 1000 frames feed 1024
    // samples.
    std::vector<float> slice(256);
    for (size_t start = 0; start < frames; start += slice.size()) {
        for (size_t k = 0; k < slice.size(); ++k)
            slice[k] = float(amplitude * std::sin(2 * std::numbers::pi * frequencyHz * double(start + k) / 44100.0));
        manager.CopyAudioDataToFFTInputBuffer(slice.data(), uint32_t(slice.size()));
    }
}

// setFullOctaveOutput and setMaximus together make one display tick. The four trailing numbers of
// setMaximus come out as the dbA, dbB, dbC and dbZ levels, in that order.
TEST(SpectrumContainer, ForwardsEachDisplayTicksResultsInTheDelegatesOrder)
{
    UISpectrumContainerView container;
    RecordingDataDelegate delegate;
    container.setDelegate(&delegate);
    const QList<float> bands{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const QList<QVariantMap> peak{{{"volume", -20.0f}, {"frequency", 1000.0f}}};
    container.setFullOctaveOutput(bands);
    container.setMaximus(peak, {}, {}, -11, -12, -13, -14);

    EXPECT_EQ(delegate.calls, (QStringList{"fftValues", "selectedValues", "maximusArray", "dbaValue", "dbbValue",
                                           "dbcValue", "dbzValue"}));
    EXPECT_EQ(delegate.bandLevels, bands);
    EXPECT_FALSE(delegate.hadSelectedValues);  // no value can be looked up under a marker yet
    EXPECT_EQ(delegate.peaks, peak);
    EXPECT_EQ(delegate.levels, (std::vector<float>{-11, -12, -13, -14}));
}

TEST(SpectrumContainer, DestroyedDelegateReceivesNothing)
{
    UISpectrumContainerView container;
    auto* delegate = new RecordingDataDelegate;
    container.setDelegate(delegate);
    // Deleting the delegate must clear the container's pointer by itself; the two calls below then
    // check that nothing is delivered to it.
    delete delegate;
    EXPECT_EQ(container.delegate(), nullptr);
    container.setFullOctaveOutput(QList<float>(10, 0.0f));
    container.setMaximus({}, {}, {}, -1, -1, -1, -1);
}

TEST(SpectrumContainer, DataTickHandsOnEveryBinsRunningMaximumWithItsFrequency)
{
    UISpectrumContainerView container;
    container.stopDataProvide();  // ticks run by hand below
    RecordingDataDelegate delegate;
    container.setDelegate(&delegate);
    BufferManager& manager = bufferManagerOf(container);
    // 512-sample frames give 256 bins of 44100 / 512 ≈ 86.13 Hz each, which the bin checks below
    // rely on.
    ASSERT_EQ(manager.mFFTInputBufferLen(), 512u);

    // 3 × 44100 / 512 = 258.3984375 Hz puts the tone exactly on bin 3's frequency. The 1024 frames
    // make two full 512-sample frames.
    feedSine(manager, 3 * 44100.0 / 512, 0.5, 1024);  // a loud tone in bin 3
    container.provideData();
    ASSERT_EQ(delegate.providedBins.size(), 256u);
    EXPECT_FLOAT_EQ(delegate.providedBins[3].frequency, 258.3984375f);
    EXPECT_FLOAT_EQ(delegate.providedBins[255].frequency, 255 * 44100.0f / 512);
    const float loudBin3 = delegate.providedBins[3].volume;
    // 20 · log10(0.25) ≈ −12.04 dB, checked within half a decibel.
    EXPECT_NEAR(loudBin3, 20 * std::log10(0.25), 0.5);  // amplitude 0.5 at a bin centre

    feedSine(manager, 3 * 44100.0 / 512, 0.001, 8192);  // much quieter: the maximum stays
    // Runs at most 20 ticks and stops once the buffer reports no unread frames, so all quiet
    // frames are analysed before the comparison.
    for (int tick = 0; tick < 20 && manager.mNewFFTDataCount() > 0; ++tick)
        container.provideData();
    EXPECT_FLOAT_EQ(delegate.providedBins[3].volume, loudBin3);
}

TEST(SpectrumContainer, DataTickReadsNothingWithoutDelegateOrNewAudio)
{
    UISpectrumContainerView container;
    container.stopDataProvide();
    BufferManager& manager = bufferManagerOf(container);
    feedSine(manager, 1000, 0.5, 1024);
    // Frames fed but not yet analysed; a tick without a delegate must leave this count untouched.
    const int32_t pending = manager.mNewFFTDataCount();
    ASSERT_GT(pending, 0);
    container.provideData();
    EXPECT_EQ(manager.mNewFFTDataCount(), pending);  // no delegate: nothing consumed

    RecordingDataDelegate delegate;
    container.setDelegate(&delegate);
    // Drains every pending frame, so the final tick has nothing new and must deliver no call at
    // all.
    while (manager.mNewFFTDataCount() > 0)
        container.provideData();
    delegate.calls.clear();
    container.provideData();
    EXPECT_TRUE(delegate.calls.isEmpty());
}

TEST(SpectrumContainer, RefusesUnsupportedFftSizesAndKeepsTheOldOnes)
{
    UISpectrumContainerView container;
    // None of these sizes is accepted, and the frame size stays at its 512 default. 2048 is then
    // accepted, and the buffer manager's input length follows it.
    for (int32_t size : {0, 100, 255, 384, 32768}) {
        container.setMathParams({MathParams::Hann, size});
        EXPECT_EQ(container.spectrumView()->mathParams().frameSize, 512) << size;
    }
    container.setMathParams({MathParams::Hann, 2048});
    EXPECT_EQ(container.mathParams(), (MathParams{MathParams::Hann, 2048}));
    EXPECT_EQ(bufferManagerOf(container).mFFTInputBufferLen(), 2048u);
}

TEST(SpectrumContainer, DataTickRestartsTheRunningMaximumWhenTheFftSizeChanges)
{
    UISpectrumContainerView container;
    container.stopDataProvide();
    RecordingDataDelegate delegate;
    container.setDelegate(&delegate);
    feedSine(bufferManagerOf(container), 1000, 0.5, 1024);
    container.provideData();
    ASSERT_EQ(delegate.providedBins.size(), 256u);

    // Doubling the frame size to 1024 doubles the bin count to 512. The running maximum from the
    // loud 512-point frame must not carry over into the new bins.
    container.setMathParams({MathParams::Rectangle, 1024});
    feedSine(bufferManagerOf(container), 1000, 0.001, 2048);
    container.provideData();
    ASSERT_EQ(delegate.providedBins.size(), 512u);
    EXPECT_FLOAT_EQ(delegate.providedBins[3].frequency, 3 * 44100.0f / 1024);
    // Bin 23 is 23 × 44100 / 1024 ≈ 990.5 Hz, the bin nearest 1 kHz. Only the 0.001-amplitude tone
    // may show there, not the earlier 0.5 one.
    EXPECT_LT(delegate.providedBins[23].volume, -50.0f);  // 1 kHz at the quiet amplitude only
}

TEST(SpectrumContainer, InstallsLinearCalibrationCurves)
{
    UISpectrumContainerView container;
    EXPECT_FALSE(container.currentCalibrationValues().has_value());
    const QVariantList points{QVariantMap{{"frequency", 1000}, {"volume", 2}, {"phase", 0}},
                              QVariantMap{{"frequency", 2000}, {"volume", -2}, {"phase", 0}}};
    container.setLinearCalibrationValues(points);
    ASSERT_TRUE(container.currentCalibrationValues().has_value());
    EXPECT_EQ(*container.currentCalibrationValues(), points);
    // Halfway between +2 dB at 1 kHz and −2 dB at 2 kHz, a linear curve gives 0 at 1500 Hz.
    EXPECT_FLOAT_EQ(container.spectrumView()->currentCalibration()->getCorrectionForFrequency(1500), 0.0f);
}

TEST(SpectrumContainer, PlotRectangleKeepsA38PointLeftPaddingAtEveryWidth)
{
    struct Case {
        QSize size;
        QRectF expected;
    };
    // Each expected rectangle is x = 39, y = 1, width W − 40 and height H − 22; for example, 390 ×
    // 100 gives 350 × 78. Each call also reports exactly one left padding of 38 to the delegate.
    const Case cases[] = {
        {{390, 100}, {39, 1, 350, 78}},
        {{844, 390}, {39, 1, 804, 368}},
        {{100, 50}, {39, 1, 60, 28}},
    };
    UISpectrumContainerView container;
    RecordingDataDelegate delegate;
    container.setDelegate(&delegate);
    for (const Case& c : cases) {
        container.resize(c.size);
        delegate.paddings.clear();
        EXPECT_EQ(container.getUpdatedSpectrumRect(), c.expected);
        EXPECT_EQ(delegate.paddings, std::vector<float>{38.0f});
    }
    // In sonogram mode the rectangle's origin follows the given size instead of the graph padding.
    // spectrumMode reads 1 for sonogram and 0 for graph.
    container.setSonogramMode(QSizeF(10, 5));
    EXPECT_EQ(container.getUpdatedSpectrumRect(), QRectF(10, 5, 100, 20));
    EXPECT_EQ(container.spectrumView()->spectrumMode(), 1u);
    container.setGraphMode();
    EXPECT_EQ(container.spectrumView()->spectrumMode(), 0u);
}

TEST(SpectrumContainer, NewLayoutRestartsCaptureOnlyWhenAnalysisWasStartedThroughIt)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    UISpectrumContainerView container;
    SAudioController* audio = container.spectrumView()->audioController();
    container.startAnimation(QString());
    ASSERT_TRUE(audio->isIOUnitRunning());
    // A new layout while capture was started through the container leaves capture running.
    container.resize(400, 200);
    container.show();  // delivers the layout
    EXPECT_TRUE(audio->isIOUnitRunning());

    container.pauseAnimation();
    // Started on the plot directly, capture does not survive the next layout. It stops
    // asynchronously, hence the wait, and the container then reports not started.
    container.spectrumView()->startAnimation();  // started on the plot, not through the container
    ASSERT_TRUE(audio->isIOUnitRunning());
    container.resize(300, 150);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !audio->isIOUnitRunning(); }));
    EXPECT_FALSE(container.isStarted());
}

}  // namespace
