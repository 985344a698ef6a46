/*
 * Tests AudioFileReader on WAV files written by the test helpers: a mono source comes out as
 * identical left and right channels at its own level, 48 kHz input is resampled to 44100 Hz with
 * its tone power kept, seeking lands on the exact frame, and files that cannot be opened fail with
 * a logged check and yield no frames.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "support/TestSupport.h"
#include "support/AudioTestFiles.h"
#include "support/LogCapture.h"
#include "support/PulseTestSink.h"
#include "platform/audio/AudioFileReader.h"

using namespace TestSupport;

namespace {

/// A ramp whose every sample tells its own index: sample n = n / 65536 (exact in 16 bits).
std::vector<float> ramp(size_t frames)
{
    std::vector<float> samples(frames);
    // Each sample is (n mod 32768) / 32767, so within 30000 frames values rise strictly and one
    // read shows which frame it came from.
    for (size_t n = 0; n < frames; ++n)
        samples[n] = float(n % 32768) / 32767.0f;
    return samples;
}

TEST(AudioFileReader, PlaysAMonoFileAtFullLevelOnBothChannels)
{
    const QString path = tempPath(QStringLiteral("mono.wav"));
    ASSERT_TRUE(writeWavFile(path, PulseTestSink::sine(1000, 0.5, 44100), 1));
    const DecodedFile decoded = decodeFile(path);
    ASSERT_TRUE(decoded.opened);
    EXPECT_EQ(decoded.format.channels, 1);
    EXPECT_EQ(decoded.format.codecName, QStringLiteral("pcm_s16le"));
    ASSERT_EQ(decoded.frames(), 44100u);
    EXPECT_NEAR(decoded.durationSeconds, 1.0, 1e-3);
    // A 0.5-amplitude sine must keep its power within 0.01 dB, so the mono channel is not
    // attenuated when copied to both sides.
    EXPECT_NEAR(powerDb(decoded.left, 0, 44100), sinePowerDb(0.5), 0.01);
    EXPECT_EQ(decoded.left, decoded.right);
}

TEST(AudioFileReader, ResamplesOtherRatesTo44100Hz)
{
    const QString path = tempPath(QStringLiteral("48k.wav"));
    std::vector<float> tone(48000);
    for (size_t n = 0; n < tone.size(); ++n)
        tone[n] = float(0.5 * std::sin(2 * M_PI * 1000 * double(n) / 48000));
    ASSERT_TRUE(writeWavFile(path, tone, 1, 48000));
    AudioFileReader reader;
    ASSERT_TRUE(reader.open(path));
    EXPECT_EQ(reader.sourceFormat().sampleRate, 48000);
    // 48000 source frames at 48 kHz scale to 48000 × 44100 / 48000 = 44100 output frames.
    EXPECT_EQ(reader.estimatedFrameCount(), 44100u);
    const DecodedFile decoded = decodeFile(path);
    EXPECT_NEAR(double(decoded.frames()), 44100.0, 64.0);
    // Skips the first 4410 frames (0.1 s) of the resampled output.
    EXPECT_NEAR(powerDb(decoded.left, 4410, 39690), sinePowerDb(0.5), 0.05);
}

TEST(AudioFileReader, SeeksToTheExactFrame)
{
    const QString path = tempPath(QStringLiteral("ramp.wav"));
    const std::vector<float> samples = ramp(30000);
    ASSERT_TRUE(writeWavFile(path, samples, 1));
    AudioFileReader reader;
    ASSERT_TRUE(reader.open(path));
    // Targets go back and forth, including both ends and a backward seek after the last frame.
    for (const uint64_t target : {uint64_t(12345), uint64_t(0), uint64_t(29999), uint64_t(20000)}) {
        ASSERT_TRUE(reader.seekToFrame(target));
        // Output is stereo, so one frame fills two floats.
        float frame[2];
        ASSERT_EQ(reader.read(frame, 1), 1u) << target;
        EXPECT_NEAR(frame[0], samples[target], 1.0f / 32767) << "after seeking to " << target;
    }
}

TEST(AudioFileReader, RefusesUnreadableFilesWithTheFailedCheckLogged)
{
    const QString garbage = tempPath(QStringLiteral("garbage.caf"));
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    const QString empty = tempPath(QStringLiteral("empty.wav"));
    // The QFile temporary closes on destruction, leaving a zero-length file.
    QFile(empty).open(QIODevice::WriteOnly);

    for (const QString& path : {tempPath(QStringLiteral("missing.wav")), garbage, empty}) {
        LogCapture log;
        AudioFileReader reader;
        EXPECT_FALSE(reader.open(path)) << qPrintable(path);
        EXPECT_TRUE(log.contains(QStringLiteral("AudioFileOpen = "))) << qPrintable(log.messages().join('\n'));
        float frame[2];
        // A failed open must leave the reader giving no frames.
        EXPECT_EQ(reader.read(frame, 1), 0u);
    }
}

}  // namespace
