// The measuring road end to end: a known signal played into a null sink of the private audio
// server, captured from the sink's monitor (or read from a file), through the capture chain,
// the FFT window, the spectrum analysis, the spectrum container and the measurement controller.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "RecorderTestDoubles.h"
#include "startup/MeasuringStartup.h"
#include "engine/capture/AUFilePlayer.h"
#include "engine/capture/SAudioController.h"
#include "engine/recorder/snmRecorder.h"
#include "spectrumview/UISpectrumView.h"
#include "engine/spectrum/Weighting.h"
#include "spectrumview/snmSpectrum.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/audio/AudioSession.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UserDefaults.h"
#include "records/FileRecorderManager.h"
#include "support/AudioTestFiles.h"
#include "support/MeterTicks.h"
#include "support/PulseTestSink.h"
#include "support/TestSupport.h"

namespace {

constexpr double kToneHz = 1000.0;
constexpr size_t kToneLoopFrames = 441;  // ten whole periods of 1 kHz
constexpr int kFrameSize = 512;
constexpr double kDcFilterPole = 0.975;

using WeightedLevels = std::array<double, 4>;  // dB-A, dB-B, dB-C, dB-Z (relative dB)

/// Gain of the capture chain's DC filter y = 0.975 y1 + x - x1 at `frequencyHz`.
double dcFilterGain(double frequencyHz)
{
    const std::complex<double> z = std::polar(1.0, -2 * std::numbers::pi * frequencyHz / 44100.0);
    return std::abs((1.0 - z) / (1.0 - kDcFilterPole * z));
}

/// The weighted levels the spectrum computes for a steady sine: for each of 15 evenly spread
/// phases, the N-point rectangular-window DFT divided by N gives 10 log10(|X_k / N|^2 +
/// 1.5849e-13) per bin; the bins are averaged in dB over the 15 frames, and each weighting sums
/// 10^((L_k + W(f_k)) / 10) over the bins at f_k = k * 22050 / (N/2). Slow and direct on purpose.
WeightedLevels closedFormLevels(double amplitude)
{
    constexpr int bins = kFrameSize / 2;
    constexpr int frames = 15;
    std::vector<double> averaged(bins, 0.0);
    for (int m = 0; m < frames; ++m) {
        const double phase = 2 * std::numbers::pi * m / frames;
        for (int k = 0; k < bins; ++k) {
            std::complex<double> sum = 0;
            for (int n = 0; n < kFrameSize; ++n) {
                const double x = amplitude * std::sin(2 * std::numbers::pi * kToneHz * n / 44100.0 + phase);
                sum += x * std::polar(1.0, -2 * std::numbers::pi * k * n / kFrameSize);
            }
            averaged[k] += 10 * std::log10(std::norm(sum / double(kFrameSize)) + 1.5849e-13) / frames;
        }
    }
    float (*const weights[4])(float) = {Weighting::aWeight, Weighting::bWeight, Weighting::cWeight, Weighting::zWeight};
    WeightedLevels levels{};
    for (int w = 0; w < 4; ++w) {
        double power = 0;
        for (int k = 1; k < bins; ++k)
            power += std::pow(10.0, (averaged[k] + weights[w](float(k * 22050.0 / bins))) / 10);
        levels[w] = 10 * std::log10(power);
    }
    return levels;
}

/// Median of each weighted level over the ticks the probe recorded.
WeightedLevels medianLevels(const RecordingDataDelegate& probe)
{
    WeightedLevels result{};
    const size_t ticks = probe.levels.size() / 4;
    for (size_t w = 0; w < 4; ++w) {
        std::vector<float> values;
        for (size_t t = 0; t < ticks; ++t)
            values.push_back(probe.levels[4 * t + w]);
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        result[w] = values[values.size() / 2];
    }
    return result;
}

/// Waits until the signal reaches the spectrum (a dB-A level above `signalAboveDba`; a null
/// sink's monitor starts delivering only a second or two after capture opens), lets the
/// 15-frame average fill with it, then records 20 ticks.
WeightedLevels settledLevels(snmSpectrum& spectrum, RecordingDataDelegate& probe, double signalAboveDba)
{
    spectrum.setDelegate(&probe);
    probe.levels.clear();
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] { return probe.levels.size() >= 4 && probe.levels[probe.levels.size() - 4] > signalAboveDba; }));
    // Every tick reads the spectrum once more: after more ticks than the average spans, it holds
    // nothing from before the signal.
    probe.levels.clear();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return probe.levels.size() >= 4 * TestSupport::kMeterSettlingTicks; }));
    probe.levels.clear();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return probe.levels.size() >= 4 * 20; }));
    return medianLevels(probe);
}

class MeasuringRoad : public testing::Test {
protected:
    void SetUp() override
    {
        SONARIUM_REQUIRE_AUDIO_SERVER();
        MeasuringStartup::registerSharedServices();
        UserDefaults::standard().setString("dB-A", "weighting");
    }

    /// Plays a 1 kHz tone of `amplitude` into the test sink and measures from the sink's monitor.
    void playTone(double amplitude)
    {
        ASSERT_TRUE(sink.isReady());
        ASSERT_TRUE(sink.playLooped(PulseTestSink::sine(kToneHz, amplitude, kToneLoopFrames)));
        AudioSession::sharedInstance().setPreferredInput(sink.sourceName());
    }

    void startMeasuring()
    {
        snmRecorder::sharedInstance().startRecording();
        ASSERT_TRUE(TestSupport::waitUntil([] { return snmRecorder::sharedInstance().isActive(); }));
    }

    PulseTestSink sink{QStringLiteral("measuring-road")};
};

TEST_F(MeasuringRoad, WeightedLevelsOfACaptured1kHzToneMatchTheClosedFormAndFollowTheInput)
{
    constexpr double quiet = 0.02;
    constexpr double loud = 0.2;  // 20 dB more
    playTone(quiet);
    startMeasuring();
    snmSpectrum& spectrum = snmSpectrum::sharedInstance();
    RecordingDataDelegate probe;

    const WeightedLevels quietLevels = settledLevels(spectrum, probe, -60);
    const WeightedLevels expected = closedFormLevels(quiet * dcFilterGain(kToneHz));
    const char* names[] = {"dB-A", "dB-B", "dB-C", "dB-Z"};
    for (int w = 0; w < 4; ++w)
        EXPECT_NEAR(quietLevels[w], expected[w], 0.1) << names[w];

    playTone(loud);
    const WeightedLevels loudLevels = settledLevels(spectrum, probe, quietLevels[0] + 15);
    for (int w = 0; w < 4; ++w)
        EXPECT_NEAR(loudLevels[w] - quietLevels[w], 20.0, 0.2) << names[w];
    snmRecorder::sharedInstance().stopRecording();
}

TEST_F(MeasuringRoad, ReadingsOfACapturedToneFollowTheReadingRules)
{
    playTone(0.2);
    startMeasuring();
    snmRecorder& recorder = snmRecorder::sharedInstance();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return recorder.calibratedValue() > 60; }));
    ASSERT_NO_FATAL_FAILURE(TestSupport::waitForMeterTicks());  // the average settles on the tone

    std::vector<QVariantMap> readings;
    for (int k = 0; k < 4; ++k) {
        readings.push_back(recorder.getReadingsWithFileRecord(true));
        ASSERT_NO_FATAL_FAILURE(TestSupport::waitForMeterTicks(1));  // each reading of its own tick
    }
    const int peak = readings[0].value("peak").toInt();
    EXPECT_LT(peak, 120);
    for (const QVariantMap& reading : readings)  // every measured reading counts for the maximum
        EXPECT_GE(reading.value("max").toInt(), reading.value("peak").toInt());
    EXPECT_NEAR(readings[0].value("max").toInt(), peak, 1);
    EXPECT_NEAR(readings[0].value("min").toInt(), peak, 1);  // below the start value of 120
    EXPECT_NEAR(readings[3].value("avg").toInt(), peak, 1);

    recorder.stopRecording();
    QFile csv(FileRecorderManager::sharedRecoder().currentRecordFilePath("csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(csv.readAll()).count('\n'), 1 + 4);
}

TEST_F(MeasuringRoad, RecordIsAnAacCafOfTheMeasuredLengthAndItsMeteringFollowsTheInput)
{
    UserDefaults::standard().setBool(true, "LOSSLESS_RECORDING_ENABLED_KEY");
    playTone(0.02);
    // Nothing captured before the measurement starts can be in the record, however late the
    // main thread sees its first block on a busy machine.
    QElapsedTimer recording;
    recording.start();
    startMeasuring();
    snmSpectrum& spectrum = snmSpectrum::sharedInstance();
    ASSERT_TRUE(TestSupport::waitUntil([&] {  // 0 until the record's stream has metered
        const int metering = spectrum.getRecorderPeakPowerForChannel();
        return metering < 0 && metering > -100;
    }));
    // The record's audio begins with its first CSV line.
    ASSERT_TRUE(TestSupport::waitUntil([] {
        snmRecorder::sharedInstance().getReadingsWithFileRecord(true);
        return FileRecorderManager::sharedRecoder().currentRecordHasReadings();
    }));

    // Each reading of the metering ends its interval. The record's audio is read in intervals of
    // a tenth of a second, each read once the record has taken it (an interval without audio
    // would keep the reading before it); the loudest is the input's level: a busy machine may
    // let the test sink's playback run dry, and its silence only lowers an interval.
    SAudioController* audio = spectrum.spectrumView()->audioController();
    const auto loudestIntervalOver = [&](uint64_t frames) {
        constexpr uint64_t kIntervalFrames = 4410;
        int loudest = int(AudioRecorder::kMeterFloorDb);
        for (uint64_t taken = 0; taken < frames; taken += kIntervalFrames) {
            const uint64_t from = audio->recordFramesWritten();
            if (!TestSupport::waitUntil([&] { return audio->recordFramesWritten() >= from + kIntervalFrames; })) {
                ADD_FAILURE() << "the record stopped taking audio";
                break;
            }
            loudest = std::max(loudest, spectrum.getRecorderPeakPowerForChannel());
        }
        return loudest;
    };
    spectrum.getRecorderPeakPowerForChannel();
    const int quietMetering = loudestIntervalOver(44100);  // a second of the quiet tone
    playTone(0.2);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return spectrum.getRecorderPeakPowerForChannel() > quietMetering + 15; }));
    const int loudMetering = loudestIntervalOver(22050);
    snmRecorder::sharedInstance().stopRecording();
    const double recordedSeconds = recording.elapsed() / 1000.0;

    // The average power of a sine is amplitude^2 / 2: -37 and -17 dBFS.
    EXPECT_NEAR(quietMetering, -37, 1);
    EXPECT_NEAR(loudMetering, -17, 1);

    struct Expected {
        const char* extension;
        const char* codec;
    };
    for (const Expected& e : {Expected{"caf", "aac"}, Expected{"wav", "pcm_"}}) {
        const TestSupport::DecodedFile decoded =
            TestSupport::decodeFile(FileRecorderManager::sharedRecoder().currentRecordFilePath(e.extension));
        ASSERT_TRUE(decoded.opened) << e.extension;
        EXPECT_TRUE(decoded.format.codecName.startsWith(e.codec)) << qPrintable(decoded.format.codecName);
        EXPECT_EQ(decoded.format.sampleRate, 44100);
        EXPECT_EQ(decoded.format.channels, 2);
        // Audio cannot arrive faster than real time; a loaded machine may deliver some of it late.
        EXPECT_LE(decoded.frames() / 44100.0, recordedSeconds + 0.3) << e.extension;
        EXPECT_GE(decoded.frames() / 44100.0, 1.0) << e.extension << ": at least the second of quiet tone";
    }
}

TEST_F(MeasuringRoad, ToneFromAWavFileGivesTheSameLevelsAndEndsRewound)
{
    constexpr double amplitude = 0.2;
    constexpr double fileSeconds = 5.0;
    const QString path = QDir(FileSystem::temporaryDirectory()).filePath("tone.wav");
    ASSERT_TRUE(TestSupport::writeWavFile(path, PulseTestSink::sine(kToneHz, amplitude, size_t(44100 * fileSeconds)), 1));

    snmSpectrum& spectrum = snmSpectrum::sharedInstance();
    spectrum.setInputFile(path);
    SAudioController* audio = spectrum.spectrumView()->audioController();
    EXPECT_NEAR(audio->getFileDuration(), fileSeconds, 0.01);
    spectrum.startAnimation(QString());
    RecordingDataDelegate probe;
    const WeightedLevels levels = settledLevels(spectrum, probe, -60);
    const WeightedLevels expected = closedFormLevels(amplitude);  // file input has no DC filter
    const char* names[] = {"dB-A", "dB-B", "dB-C", "dB-Z"};
    for (int w = 0; w < 4; ++w)
        EXPECT_NEAR(levels[w], expected[w], 0.1) << names[w];

    // The position moves with playback, never ahead of the clock (one second is 20 % of the file).
    const float before = spectrum.getCurrentPositionPercent();
    QElapsedTimer playing;
    playing.start();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return spectrum.getCurrentPositionPercent() > before; }));
    const float after = spectrum.getCurrentPositionPercent();
    EXPECT_LE((after - before) / 100.0 * fileSeconds, playing.elapsed() / 1000.0 + 0.15);
    ASSERT_NE(audio->filePlayer(), nullptr);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !audio->filePlayer()->isPlaying(); }));
    EXPECT_EQ(spectrum.getCurrentPositionPercent(), 0.0f);
    spectrum.stopAnimation();
}

}  // namespace
