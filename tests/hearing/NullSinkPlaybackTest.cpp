// The right-ear test played through the desktop's audio server into a stereo null sink of the
// test's own: its monitor carries the tone at 1 kHz on channel 1 only, at the controller's level.
#include <gtest/gtest.h>

#include <QThread>
#include <QUuid>

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>

#include "FakeHearingClock.h"
#include "SinkMonitorRecording.h"
#include "ToneMeasurements.h"
#include "hearing/NativeTestController.h"
#include "platform/audio/PulseMainLoop.h"
#include "platform/audio/TonePlaybackStream.h"
#include "support/PulseTestSink.h"
#include "support/TestSupport.h"

namespace {

constexpr int kNullSinkTimeoutMs = 5000;

/// A stereo float null sink of its own and a recording of its monitor, both gone when destroyed.
class StereoNullSinkRecorder {
public:
    StereoNullSinkRecorder() : loop_(QStringLiteral("Sonarium hearing test sink"))
    {
        if (!loop_.connect(kNullSinkTimeoutMs))
            return;
        sinkName_ = QStringLiteral("sonarium_hearing_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
        PulseMainLoop::Lock lock(loop_);
        struct Answer {
            PulseMainLoop* loop;
            int64_t index = -1;
        } answer{&loop_};
        const QByteArray arguments =
            QStringLiteral("sink_name=%1 rate=44100 channels=2 channel_map=front-left,front-right format=float32le")
                .arg(sinkName_)
                .toUtf8();
        pa_operation* operation = pa_context_load_module(
            loop_.context(), "module-null-sink", arguments.constData(),
            [](pa_context*, uint32_t index, void* userdata) {
                auto* a = static_cast<Answer*>(userdata);
                a->index = index == PA_INVALID_INDEX ? -1 : int64_t(index);
                a->loop->signal();
            },
            &answer);
        if (!loop_.waitForOperationLocked(operation, kNullSinkTimeoutMs) || answer.index < 0)
            return;
        module_ = answer.index;
        recording_.emplace(sinkName_);
    }

    ~StereoNullSinkRecorder()
    {
        if (!loop_.context())
            return;
        recording_.reset();
        PulseMainLoop::Lock lock(loop_);
        if (module_ >= 0)
            loop_.waitForOperationLocked(pa_context_unload_module(loop_.context(), uint32_t(module_), nullptr, nullptr),
                                         kNullSinkTimeoutMs);
    }

    bool isReady() const { return recording_ && recording_->isRecording(); }
    QString sinkName() const { return sinkName_; }

    /// Channel `channel` of what was recorded so far.
    std::vector<float> channel(int channel) { return recording_->channel(channel); }
    size_t frames() { return recording_->frames(); }

private:
    PulseMainLoop loop_;
    QString sinkName_;
    int64_t module_ = -1;
    std::optional<SinkMonitorRecording> recording_;
};

}  // namespace

TEST(HearingTestPlayback, RightEarToneReachesOnlyChannelOneOfTheSink)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    StereoNullSinkRecorder sink;
    ASSERT_TRUE(sink.isReady());
    auto clock = FakeHearingClock::install();
    auto stream = std::make_unique<TonePlaybackStream>(sink.sinkName());
    TonePlaybackStream* output = stream.get();
    NativeTestController controller(TestEar::Right, std::move(stream));
    controller.startTest();
    ASSERT_TRUE(controller.isRunning());
    ASSERT_TRUE(output->isRunning());

    // Wait for the tone to come through at full scale (it rises 10 dB/s from -40 dBFS).
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        const auto right = sink.channel(1);
        return right.size() > 44100 && ToneMeasurements::peak(right, right.size() - 44100, right.size()) > 0.95f;
    }));
    const size_t recordedBeforeStop = sink.frames();
    controller.stopTest();
    EXPECT_FALSE(output->isRunning());

    const auto left = sink.channel(0);
    const auto right = sink.channel(1);
    const size_t lastSecond = recordedBeforeStop - 44100;
    // The tone: 1 kHz on the right channel (the route stays at 1 kHz for its first 5 s).
    size_t onStart = lastSecond;
    while (onStart < recordedBeforeStop && std::abs(right[onStart]) < 0.5f)
        ++onStart;
    // Measured from the crossings' spacing: on a busy machine the server may fill a moment with
    // silence, which a count of crossings over the whole stretch would read as a lower pitch.
    const double frequency = ToneMeasurements::crossingSpacingFrequency(right, onStart + 500, onStart + 10000, 44100.0);
    EXPECT_NEAR(frequency, 1000.0, 5.0);
    // The other ear: noise far below hearing (2^-24 × 10), never the tone.
    EXPECT_LT(ToneMeasurements::peak(left, 0, recordedBeforeStop), 1e-5f);
    // The level: the first pulse starts at -40 dBFS and rises 10 dB/s for its 0.29 s.
    size_t firstSound = 0;
    while (firstSound < recordedBeforeStop && right[firstSound] == 0.0f)
        ++firstSound;
    const double firstPulse = ToneMeasurements::dB(ToneMeasurements::peak(right, firstSound, firstSound + 12791));
    EXPECT_GT(firstPulse, -41.0);
    EXPECT_LT(firstPulse, -36.0);
}

TEST(HearingTestPlayback, PauseFadesTheToneOutAndResumeFadesItIn)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    StereoNullSinkRecorder sink;
    ASSERT_TRUE(sink.isReady());
    TonePlaybackStream stream(sink.sinkName());
    // A steady 1 kHz sine at 0.9 on both channels: any cut in it is a click. The render running
    // when the pause comes is held up, as on a loaded machine, so the server runs dry and has
    // the fade-out still to play well after the pause; the frames the sink had recorded by the
    // end of the hold-up mark where the fade can start at the earliest.
    std::atomic<bool> holdUp{false};
    std::atomic<bool> holding{false};
    std::atomic<bool> paused{false};
    std::atomic<bool> heldUp{false};
    std::atomic<size_t> recordedBeforeTheFade{0};
    uint64_t frame = 0;  // PulseAudio thread
    stream.setRenderCallback([&](float* const* channels, int channelCount, uint32_t frames) {
        if (holdUp.load() && !heldUp.load()) {
            holding.store(true);
            for (int waited = 0; waited < 30000 && !paused.load(); ++waited)
                QThread::msleep(1);
            QThread::msleep(300);
            recordedBeforeTheFade.store(sink.frames());
            heldUp.store(true);
        }
        for (uint32_t i = 0; i < frames; ++i, ++frame) {
            const float sample = 0.9f * float(std::sin(2.0 * M_PI * 1000.0 * double(frame) / 44100.0));
            for (int channel = 0; channel < channelCount; ++channel)
                channels[channel][i] = sample;
        }
    });
    const auto loudNow = [&] {
        const auto left = sink.channel(0);
        return left.size() > 4410 && ToneMeasurements::peak(left, left.size() - 4410, left.size()) > 0.85f;
    };
    // The index of the first (or last) sample of `samples` from `from` on that is not silent.
    const auto firstSound = [](const std::vector<float>& samples, size_t from) {
        while (from < samples.size() && std::abs(samples[from]) < 1e-3f)
            ++from;
        return from;
    };
    const auto lastSound = [](const std::vector<float>& samples) {
        size_t index = samples.size();
        while (index > 0 && std::abs(samples[index - 1]) < 1e-3f)
            --index;
        return index;
    };
    const size_t twoMs = 88;
    const size_t tenMs = 441;

    QString error;
    ASSERT_TRUE(stream.start(error)) << qPrintable(error);
    ASSERT_TRUE(TestSupport::waitUntil(loudNow));
    holdUp.store(true);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return holding.load(); }));
    stream.pause();
    paused.store(true);
    // The sink goes on giving out silence once the tone has stopped after the held-up render.
    std::vector<float> left;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        left = sink.channel(0);
        const size_t end = lastSound(left);
        return heldUp.load() && end > recordedBeforeTheFade.load() && left.size() > end + 13230;
    }));
    const size_t end = lastSound(left);
    ASSERT_GT(end, 2 * tenMs);
    // The whole 10 ms fade was played: it starts at full level, is half way down in its middle
    // and ends low (the server may have run dry just before it, so nothing earlier is asked for).
    EXPECT_GT(ToneMeasurements::peak(left, end - tenMs - twoMs, end - tenMs + twoMs), 0.7f) << "the fade starts at full level";
    const float middle = ToneMeasurements::peak(left, end - tenMs / 2 - twoMs / 2, end - tenMs / 2 + twoMs / 2);
    EXPECT_GT(middle, 0.3f) << "half way down in the fade";
    EXPECT_LT(middle, 0.6f) << "half way down in the fade";
    EXPECT_LT(ToneMeasurements::peak(left, end - twoMs, end), 0.25f) << "the tone ends at a low level";

    const size_t resumedFrom = left.size();
    ASSERT_TRUE(stream.resume(error)) << qPrintable(error);
    size_t begin = 0;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        left = sink.channel(0);
        begin = firstSound(left, resumedFrom);
        return begin + 3 * tenMs < left.size();
    }));
    EXPECT_LT(ToneMeasurements::peak(left, begin, begin + twoMs), 0.25f) << "the tone starts at a low level";
    EXPECT_GT(ToneMeasurements::peak(left, begin + 2 * tenMs, begin + 3 * tenMs), 0.85f) << "full level after the fade";
    stream.stop();
}

TEST(HearingTestPlayback, AStreamOnADeviceNoLongerNamedFailsAsMovedAndResumesOnTheNamedOne)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    StereoNullSinkRecorder first;
    StereoNullSinkRecorder second;
    ASSERT_TRUE(first.isReady() && second.isReady());
    QString named = first.sinkName();
    TonePlaybackStream stream(TonePlaybackStream::DeviceNameSource([&named] { return named; }));
    stream.setRenderCallback([](float* const* channels, int channelCount, uint32_t frames) {
        for (int channel = 0; channel < channelCount; ++channel)
            std::fill(channels[channel], channels[channel] + frames, 0.5f);
    });
    const auto carriesTheTone = [&stream](StereoNullSinkRecorder& sink) {
        const auto left = sink.channel(0);
        return stream.state() == ToneOutputState::Playing && left.size() > 4410
               && ToneMeasurements::peak(left, left.size() - 4410, left.size()) > 0.4f;
    };
    QString error;
    ASSERT_TRUE(stream.start(error)) << qPrintable(error);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return carriesTheTone(first); }));

    // Another device is named now (the default output changed under the stream).
    named = second.sinkName();
    const ToneOutputStatus moved = stream.status();
    EXPECT_EQ(moved.state, ToneOutputState::Failed);
    EXPECT_EQ(moved.failure, ToneOutputFailure::Moved);
    // Paused and resumed, it plays on the device named now.
    stream.pause();
    ASSERT_TRUE(stream.resume(error)) << qPrintable(error);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return carriesTheTone(second); }));
}
