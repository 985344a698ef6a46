#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "DspTestSignals.h"
#include "support/LogCapture.h"
#include "engine/fft/BufferManager.h"
#include "engine/fft/FFTHelper.h"

using namespace DspTestSignals;
using TestSupport::LogCapture;

namespace {

const float kSilenceLevel = float(10.0 * std::log10(1.5849e-13));

std::vector<float> readSpectrum(BufferManager& manager, int32_t window = MathParams::Rectangle)
{
    std::vector<float> out(manager.mFFTInputBufferLen() / 2);
    manager.ReadSpectrum(out.data(), MathParams{window, int32_t(manager.mFFTInputBufferLen())});
    return out;
}

TEST(BufferManager, FillsWithTwoSlicesOfHalfTheWindowThenCountsEverySlide)
{
    BufferManager manager(512);
    const std::vector<float> slice(256, 0.25f);
    manager.CopyAudioDataToFFTInputBuffer(slice.data(), 256);
    EXPECT_EQ(manager.mFFTInputBufferFrameIndex(), 256u);
    EXPECT_EQ(manager.mNewFFTDataCount(), 0);

    manager.CopyAudioDataToFFTInputBuffer(slice.data(), 256);
    EXPECT_EQ(manager.mFFTInputBufferFrameIndex(), 512u);
    EXPECT_EQ(manager.mNewFFTDataCount(), 1);

    for (int i = 0; i < 3; ++i)
        manager.CopyAudioDataToFFTInputBuffer(slice.data(), 256);
    EXPECT_EQ(manager.mFFTInputBufferFrameIndex(), 512u);
    EXPECT_EQ(manager.mNewFFTDataCount(), 4);
}

TEST(BufferManager, SliceThatExactlyCompletesTheWindowPublishesIt)
{
    BufferManager manager(256);
    const std::vector<float> tone = sine(1.0, binFrequency(16, 256), 256);
    manager.CopyAudioDataToFFTInputBuffer(tone.data(), 100);
    manager.CopyAudioDataToFFTInputBuffer(tone.data() + 100, 156);
    ASSERT_EQ(manager.mNewFFTDataCount(), 1);
    EXPECT_NEAR(readSpectrum(manager)[16], -6.02f, 0.01f);
}

TEST(BufferManager, ReadsTheNewestWindowInTimeOrder)
{
    // An impulse seen through a Hann window reads 20 log10(w(p) / N) in every bin, where p is
    // its position in the window: this pins down both which samples and in which order.
    constexpr uint32_t n = 512;
    BufferManager manager(n);
    std::vector<float> signal(n + 300, 0.0f);
    const size_t impulseAt = 400;  // sample index since the start
    signal[impulseAt] = 1.0f;
    append(manager, signal, 100);  // ends at sample n + 300: the window holds samples 300 .. 811
    const uint32_t position = uint32_t(impulseAt - 300);

    const std::vector<float> levels = readSpectrum(manager, MathParams::Hann);
    const double w = float(FFTHelper::windowValue(position, n, MathParams::Hann));
    const double expected = 10.0 * std::log10(std::pow(w / n, 2) + 1.5849e-13);
    for (uint32_t k = 1; k < n / 2; k += 17)
        EXPECT_NEAR(levels[k], expected, 0.01) << "bin " << k;
}

// Audio delivered the way a capture stream delivers it: chunks of `deliveryFrames` frames, each
// arriving when its last frame was captured, cut into 220-frame slices that carry their capture
// time. Frame k is captured at kStartNs + k / 44100 s.
constexpr int64_t kStartNs = 1'000'000'000'000;

int64_t captureTimeNs(uint64_t frame)
{
    return kStartNs + int64_t(frame) * 1'000'000'000 / 44100;
}

void deliver(BufferManager& manager, const std::vector<float>& samples, uint32_t deliveryFrames)
{
    for (size_t at = 0; at < samples.size(); at += 220) {
        const uint32_t frames = uint32_t(std::min<size_t>(220, samples.size() - at));
        manager.CopyAudioDataToFFTInputBuffer(samples.data() + at, frames, {captureTimeNs(at), deliveryFrames});
    }
}

struct DueWindowCase {
    uint32_t deliveryFrames;  // 0: slices without a capture time
    double secondsAfterTheLastDelivery;
    int64_t expectedEndBehindNewest;  // frames; the window ends this far before the newest frame
};

TEST(BufferManager, AReadTakesTheWindowTheClockPlacesOneAndAHalfDeliveriesBehindTheNewest)
{
    // Three deliveries are in; reads at later moments move on with the clock, not in steps of a
    // delivery, and stop at the newest audio when the next delivery is late.
    for (const DueWindowCase c : {DueWindowCase{4096, 0.0, 6144}, DueWindowCase{4096, 0.010, 6144 - 441},
                                  DueWindowCase{4096, 0.050, 6144 - 2205}, DueWindowCase{4096, 0.092, 6144 - 4057},
                                  DueWindowCase{4096, 0.200, 0}, DueWindowCase{1024, 0.0, 1536},
                                  DueWindowCase{1024, 0.020, 1536 - 882}, DueWindowCase{1024, 0.050, 0},
                                  DueWindowCase{0, 0.0, 0}, DueWindowCase{0, 0.050, 0}}) {
        SCOPED_TRACE(testing::Message() << c.deliveryFrames << " frames a delivery, read "
                                        << c.secondsAfterTheLastDelivery << " s after the last");
        BufferManager manager(512);
        const uint32_t chunk = c.deliveryFrames ? c.deliveryFrames : 1024;
        const std::vector<float> audio(3 * chunk, 0.1f);
        deliver(manager, audio, c.deliveryFrames);
        const int64_t nowNs = captureTimeNs(audio.size()) + int64_t(c.secondsAfterTheLastDelivery * 1e9);
        EXPECT_NEAR(double(int64_t(manager.appendedFrames()) - int64_t(manager.windowEndAt(nowNs))),
                    double(c.expectedEndBehindNewest), 2.0);
    }
}

TEST(BufferManager, ADueWindowNeverStartsBeforeTheFirstFullWindow)
{
    BufferManager manager(2048);
    deliver(manager, std::vector<float>(4096, 0.1f), 4096);
    EXPECT_EQ(manager.windowEndAt(captureTimeNs(4096)), 2048u) << "one delivery in, 6144 frames behind it";
}

TEST(BufferManager, AClockedReadTakesTheDueSamplesInTimeOrder)
{
    // As above, an impulse through a Hann window pins down which samples were read: here the
    // window due 50 ms after the last of three 4096-frame deliveries, which ends 3939 frames
    // before the newest one, far from where the newest window would be.
    constexpr uint32_t n = 512;
    BufferManager manager(n);
    std::vector<float> signal(3 * 4096, 0.0f);
    const uint64_t windowEnd = signal.size() - 6144 + 2205;
    const uint32_t position = 300;
    signal[windowEnd - n + position] = 1.0f;
    deliver(manager, signal, 4096);

    std::vector<float> levels(n / 2);
    manager.ReadSpectrum(levels.data(), MathParams{MathParams::Hann, int32_t(n)},
                         captureTimeNs(signal.size()) + 50'000'000);
    const double w = float(FFTHelper::windowValue(position, n, MathParams::Hann));
    const double expected = 10.0 * std::log10(std::pow(w / n, 2) + 1.5849e-13);
    for (uint32_t k = 1; k < n / 2; k += 17)
        EXPECT_NEAR(levels[k], expected, 0.05) << "bin " << k;
}

TEST(BufferManager, SliceLongerThanTheWindowIsDroppedCountedAndLoggedFromTheMainThread)
{
    BufferManager manager(256);
    const std::vector<float> tooLong(300, 0.5f);
    manager.CopyAudioDataToFFTInputBuffer(tooLong.data(), 300);
    EXPECT_EQ(manager.mFFTInputBufferFrameIndex(), 0u);
    EXPECT_EQ(manager.mNewFFTDataCount(), 0);
    EXPECT_EQ(manager.audioThreadEvents().oversizedSlices, 1u);

    LogCapture log;
    manager.logAudioThreadEvents();
    EXPECT_TRUE(log.contains(QStringLiteral("SIZE_IS_LESS_ZERO numFrames: 300, mFFTInputBufferLen: 256")));
    manager.logAudioThreadEvents();
    EXPECT_EQ(log.messages().size(), 1) << "each event is logged once";
}

TEST(BufferManager, NullSliceIsCountedAndChangesNothing)
{
    BufferManager manager(256);
    manager.CopyAudioDataToFFTInputBuffer(nullptr, 64);
    EXPECT_EQ(manager.mFFTInputBufferFrameIndex(), 0u);
    EXPECT_EQ(manager.audioThreadEvents().nullSlices, 1u);
    LogCapture log;
    manager.logAudioThreadEvents();
    EXPECT_TRUE(log.contains(QStringLiteral("CopyAudioDataToFFTInputBuffer inData is NULL")));
}

TEST(BufferManager, EmptySliceIsNotNewData)
{
    BufferManager manager(256);
    append(manager, std::vector<float>(256, 0.1f), 128);
    ASSERT_EQ(manager.mNewFFTDataCount(), 1);
    const float sample = 0.5f;
    manager.CopyAudioDataToFFTInputBuffer(&sample, 0);
    EXPECT_EQ(manager.mNewFFTDataCount(), 1);
}

TEST(BufferManager, AfterBeginReinitRefusesAudioAndDropsSlides)
{
    BufferManager manager(256);
    append(manager, std::vector<float>(256, 0.1f), 128);
    ASSERT_EQ(manager.mNewFFTDataCount(), 1);
    EXPECT_TRUE(manager.CanAcceptAudio());

    manager.BeginReinit();
    EXPECT_FALSE(manager.CanAcceptAudio());
    append(manager, std::vector<float>(256, 0.1f), 128);
    EXPECT_EQ(manager.mNewFFTDataCount(), 1);
    EXPECT_EQ(manager.audioThreadEvents().slicesDroppedDuringReinit, 2u);
}

TEST(BufferManager, ReadConsumesOneUnitAndNeverGoesBelowZero)
{
    BufferManager manager(256);
    append(manager, std::vector<float>(512, 0.1f), 128);
    ASSERT_EQ(manager.mNewFFTDataCount(), 3);
    readSpectrum(manager);
    EXPECT_EQ(manager.mNewFFTDataCount(), 2);
    manager.ReadSpectrum(nullptr, {});  // no output array: computes nothing, still consumes
    EXPECT_EQ(manager.mNewFFTDataCount(), 1);
    readSpectrum(manager);
    readSpectrum(manager);
    EXPECT_EQ(manager.mNewFFTDataCount(), 0);
}

TEST(BufferManager, ClearEmptiesTheWindowAndForgetsPendingDataButKeepsTheAverage)
{
    constexpr uint32_t n = 256;
    BufferManager manager(n);
    append(manager, sine(1.0, binFrequency(10, n), 3 * n), 128);
    const float toneLevel = readSpectrum(manager)[10];
    ASSERT_NEAR(toneLevel, -6.02f, 0.01f);

    manager.ClearFFTInputBuffer();
    EXPECT_EQ(manager.mFFTInputBufferFrameIndex(), 0u);
    EXPECT_EQ(manager.mNewFFTDataCount(), 0) << "a cleared window has nothing new to read";

    // Refill with silence: the next read averages the earlier tone frame with a silent one.
    append(manager, std::vector<float>(n, 0.0f), 128);
    ASSERT_EQ(manager.mNewFFTDataCount(), 1);
    EXPECT_NEAR(readSpectrum(manager)[10], (toneLevel + kSilenceLevel) / 2, 0.01f);
}

TEST(BufferManager, ReaderSeesOnlyWholeWindowsWhileTheAudioThreadAppends)
{
    // The writer streams a tone that is periodic in the window length, so every whole window
    // is a pure tone in one bin; a torn window (half of one slide, half of another) would
    // spread power into the other bins.
    constexpr uint32_t n = 1024;
    constexpr int toneBin = 37;
    std::vector<float> period(n);
    for (uint32_t i = 0; i < n; ++i)
        period[i] = float(std::sin(2.0 * std::numbers::pi * toneBin * i / n));

    BufferManager manager(n);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        std::vector<float> slice(220);
        size_t at = 0;
        while (!stop.load()) {
            for (float& s : slice)
                s = period[at++ % n];
            manager.CopyAudioDataToFFTInputBuffer(slice.data(), uint32_t(slice.size()));
        }
    });

    int reads = 0;
    float worstLeak = kSilenceLevel;
    while (reads < 400) {
        if (manager.mNewFFTDataCount() == 0) {
            std::this_thread::yield();
            continue;
        }
        const std::vector<float> levels = readSpectrum(manager);
        for (uint32_t k = 0; k < n / 2; ++k)
            if (int(k) != toneBin)
                worstLeak = std::max(worstLeak, levels[k]);
        ++reads;
    }
    stop = true;
    writer.join();
    EXPECT_LT(worstLeak, -127.0f);
}

TEST(BufferManager, UnsupportedSizeFallsBackToTheDefaultWithALoggedError)
{
    LogCapture log;
    BufferManager manager(1000);
    EXPECT_EQ(manager.mFFTInputBufferLen(), 512u);
    EXPECT_TRUE(log.contains(QStringLiteral("Unsupported FFT frame size")));
}

}  // namespace
