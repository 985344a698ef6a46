#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>
#include <cmath>

#include "platform/application/Application.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/audio/AudioSession.h"
#include "support/AudioTestFiles.h"
#include "support/LogCapture.h"
#include "support/PulseTestSink.h"
#include "support/SineInput.h"
#include "support/TestSupport.h"

using namespace TestSupport;

namespace {

class AudioRecorderTest : public testing::Test {
protected:
    static QString path(const QString& name) { return QDir::tempPath() + QLatin1Char('/') + name; }

    /// Records about `frames` frames and stops; answers the frames written.
    static uint64_t recordFrames(AudioRecorder& recorder, uint64_t frames)
    {
        EXPECT_TRUE(recorder.record());
        EXPECT_TRUE(waitUntil([&] { return recorder.framesWritten() >= frames; }));
        recorder.stop();
        return recorder.framesWritten();
    }

    /// Ends a metering interval every 50 ms until the meter reads `expected` (within 0.2 dB):
    /// a new input level needs a few intervals to come through the server.
    static bool meterSettlesAt(AudioRecorder& recorder, float expected)
    {
        return waitUntil([&] {
            spin(50);
            recorder.updateMeters();
            return std::abs(recorder.averagePower() - expected) < 0.2f;
        });
    }

    PulseTestSink sink_{QStringLiteral("recorder")};
};

TEST_F(AudioRecorderTest, RecordsTheInputAsStereoAacInACafFileWithTheMeasuredSignalInBothChannels)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    ASSERT_TRUE(useSineAsInput(sink_, 0.25));
    auto recorder = AudioRecorder::create(path(QStringLiteral("record.caf")), {AudioRecorder::Format::MPEG4AAC, 44100, 2});
    ASSERT_TRUE(recorder);
    const uint64_t written = recordFrames(*recorder, 44100);

    const DecodedFile decoded = decodeFile(recorder->path());
    ASSERT_TRUE(decoded.opened);
    EXPECT_EQ(decoded.format.codecName, QStringLiteral("aac"));
    EXPECT_EQ(decoded.format.sampleRate, 44100);
    EXPECT_EQ(decoded.format.channels, 2);
    EXPECT_GE(decoded.frames(), written);
    EXPECT_LE(decoded.frames(), written + 2 * 1024);
    const size_t middle = size_t(written / 2);
    EXPECT_NEAR(powerDb(decoded.left, middle - 8820, middle + 8820), sinePowerDb(0.25), 0.5);
    EXPECT_TRUE(decoded.left == decoded.right);
}

TEST_F(AudioRecorderTest, InTheBackgroundTheEncoderWakesOncePerLargerDelivery)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    ASSERT_TRUE(useSineAsInput(sink_, 0.25));
    Application::shared().transitionTo(ApplicationState::Background);
    auto recorder = AudioRecorder::create(path(QStringLiteral("background.caf")), {AudioRecorder::Format::MPEG4AAC, 44100, 2});
    ASSERT_TRUE(recorder);
    const uint64_t written = recordFrames(*recorder, 44100);
    Application::shared().transitionTo(ApplicationState::Active);
    // One wake-up per 4096 frames (and one to finish), not one per 2048 as in front.
    EXPECT_LE(recorder->encoderWakeups(), written / 4096 + 2);
    EXPECT_GE(written, 44100u);
}

TEST_F(AudioRecorderTest, RecordsTheInputAsLinearPcmInAWavFile)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    ASSERT_TRUE(useSineAsInput(sink_, 0.25));
    auto recorder = AudioRecorder::create(path(QStringLiteral("record.wav")), {AudioRecorder::Format::LinearPCM, 44100, 2});
    ASSERT_TRUE(recorder);
    const uint64_t written = recordFrames(*recorder, 22050);

    const DecodedFile decoded = decodeFile(recorder->path());
    ASSERT_TRUE(decoded.opened);
    EXPECT_EQ(decoded.format.codecName, QStringLiteral("pcm_s16le"));
    EXPECT_EQ(decoded.format.channels, 2);
    EXPECT_EQ(decoded.frames(), written);
    EXPECT_NEAR(powerDb(decoded.left, size_t(written / 2), size_t(written)), sinePowerDb(0.25), 0.05);
    EXPECT_TRUE(decoded.left == decoded.right);
}

TEST_F(AudioRecorderTest, AHeldFileMetersItsInputButBeginsOnlyWithTheAudioAfterBeginFile)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    ASSERT_TRUE(useSineAsInput(sink_, 0.5));
    auto recorder = AudioRecorder::create(path(QStringLiteral("held.wav")), {AudioRecorder::Format::LinearPCM, 44100, 2});
    ASSERT_TRUE(recorder);
    recorder->holdFileUntilBegun();
    ASSERT_TRUE(recorder->record());
    const auto meterReaches = [&](float expected) { return meterSettlesAt(*recorder, expected); };
    EXPECT_TRUE(meterReaches(float(sinePowerDb(0.5)))) << "the held recorder meters its input";
    EXPECT_EQ(recorder->framesWritten(), 0u) << "but writes none of it";

    // Quiet audio only from here on: the loud tone taken while held must not be in the file.
    ASSERT_TRUE(sink_.playLooped(PulseTestSink::sine(1000, 0.05, 441)));
    ASSERT_TRUE(meterReaches(float(sinePowerDb(0.05)))) << recorder->averagePower();
    recorder->beginFile();
    ASSERT_TRUE(waitUntil([&] { return recorder->framesWritten() >= 22050; }));
    recorder->stop();
    const uint64_t written = recorder->framesWritten();

    const DecodedFile decoded = decodeFile(recorder->path());
    ASSERT_TRUE(decoded.opened);
    EXPECT_EQ(decoded.frames(), written);
    ASSERT_GE(decoded.frames(), 22050u);
    float peak = 0;
    for (const float sample : decoded.left)
        peak = std::max(peak, std::abs(sample));
    EXPECT_LT(peak, 0.1f) << "nothing of the tone taken before beginFile()";
}

TEST_F(AudioRecorderTest, MeteringTracksTheAveragePowerOfTheLastInterval)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    ASSERT_TRUE(useSineAsInput(sink_, 0.5));
    auto recorder = AudioRecorder::create(path(QStringLiteral("meter.caf")), {});
    ASSERT_TRUE(recorder);
    EXPECT_EQ(recorder->averagePower(), AudioRecorder::kMeterFloorDb);
    ASSERT_TRUE(recorder->record());

    // Each metering interval ends with updateMeters(); the meter follows the input once the
    // new level has come through the server.
    const auto meterReaches = [&](float expected) { return meterSettlesAt(*recorder, expected); };
    EXPECT_TRUE(meterReaches(float(sinePowerDb(0.5)))) << recorder->averagePower();
    ASSERT_TRUE(sink_.playLooped(PulseTestSink::sine(1000, 0.05, 441)));
    EXPECT_TRUE(meterReaches(float(sinePowerDb(0.05)))) << recorder->averagePower();

    // An interval without audio keeps the last level. (What was on its way when pausing may
    // still come in the first intervals, later on a busy machine.)
    recorder->pause();
    float paused = 0;
    ASSERT_TRUE(waitUntil([&] {
        recorder->updateMeters();
        paused = recorder->averagePower();
        const uint64_t frames = recorder->framesWritten();
        spin(200);
        recorder->updateMeters();
        return recorder->framesWritten() == frames;
    })) << "the paused recorder takes no more audio";
    EXPECT_EQ(recorder->averagePower(), paused) << "an interval without audio keeps the last level";

    sink_.stop();
    ASSERT_TRUE(recorder->record());
    EXPECT_TRUE(meterReaches(AudioRecorder::kMeterFloorDb)) << "digital silence reads the floor";
}

TEST_F(AudioRecorderTest, AStreamTheServerKeepsOpenWithoutAudioIsReplacedWhenAskedToReopen)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    ASSERT_TRUE(useSineAsInput(sink_, 0.25));
    auto recorder = AudioRecorder::create(path(QStringLiteral("kept-silent.caf")), {});
    ASSERT_TRUE(recorder);
    ASSERT_TRUE(recorder->record());
    ASSERT_TRUE(waitUntil([&] { return recorder->framesWritten() > 4096; }));
    EXPECT_FALSE(recorder->reopenIfInterrupted()) << "its audio flows";
    // More audio than the encoder holds back has come since that look.
    const uint64_t looked = recorder->framesWritten();
    ASSERT_TRUE(waitUntil([&] { return recorder->framesWritten() > looked + 16384; }));
    EXPECT_FALSE(recorder->reopenIfInterrupted()) << "its audio still flows";

    // A suspended source keeps its streams open and feeds them nothing: a look that finds
    // nothing came since the one before replaces the stream. (The first looks after suspending
    // may still see the last audio come in.)
    ASSERT_TRUE(sink_.suspendSource(true));
    ASSERT_TRUE(waitUntil([&] { return recorder->reopenIfInterrupted(); })) << "a stream fed nothing is replaced";
    // The new stream is judged from its second look on, once the server has made it.
    ASSERT_TRUE(waitUntil([&] { return !recorder->isStreamOpening(); }));
    EXPECT_FALSE(recorder->reopenIfInterrupted()) << "the first look at a new stream only takes note";
    EXPECT_TRUE(recorder->reopenIfInterrupted()) << "nothing came since that look";

    ASSERT_TRUE(sink_.suspendSource(false));
    const uint64_t before = recorder->framesWritten();
    EXPECT_TRUE(waitUntil([&] { return recorder->framesWritten() > before + 8192; })) << "the new stream records";
    recorder->stop();
}

TEST_F(AudioRecorderTest, IsNotMadeForAFileItCannotCreate)
{
    LogCapture log;
    EXPECT_FALSE(AudioRecorder::create(path(QStringLiteral("no/such/folder/x.wav")), {AudioRecorder::Format::LinearPCM}));
    EXPECT_TRUE(log.contains(QStringLiteral("Cannot write the audio file")));
}

TEST_F(AudioRecorderTest, DoesNotRecordWithoutRecordPermission)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    ASSERT_TRUE(useSineAsInput(sink_, 0.5));
    AudioSession::sharedInstance().setRecordPermission(AudioSession::RecordPermission::Denied);
    auto recorder = AudioRecorder::create(path(QStringLiteral("denied.caf")), {});
    ASSERT_TRUE(recorder);
    EXPECT_FALSE(recorder->record());
    EXPECT_FALSE(recorder->isRecording());
    spin(200);
    EXPECT_EQ(recorder->framesWritten(), 0u);
}

}  // namespace
