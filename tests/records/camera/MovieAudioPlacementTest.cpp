// The movie writer places sound by its sample count within one capture stream and by its
// capture time stamps where a stream starts: a stretch without sound becomes silence, sound
// stamped inside what was written already is left out, and a burst of slices after a stall is
// kept whole, so the sound stays with the pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

#include "MovieDecoding.h"
#include "platform/audio/AudioSlice.h"
#include "platform/camera/FrameCaptureClock.h"
#include "platform/camera/MovieAudioTimeline.h"
#include "platform/camera/MovieWriter.h"
#include "platform/camera/SyntheticFrameSource.h"
#include "records/camera/CameraAudioTap.h"
#include "support/TestSupport.h"

using namespace CameraTest;
using TestSupport::waitUntil;

namespace {

constexpr int kPlacementRate = 44100;
constexpr uint32_t kPlacementSlice = 441;  // 10 ms
constexpr int64_t kPlacementSecondNs = 1000000000;

/// The stamp of a slice that starts `samples` after `fromNs`.
int64_t placementStamp(int64_t fromNs, uint64_t samples)
{
    return fromNs + int64_t(samples) * kPlacementSecondNs / kPlacementRate;
}

/// Slice `index` (10 ms) of a sine of `frequency` at amplitude 0.5.
std::vector<float> toneSlice(double frequency, uint32_t index)
{
    std::vector<float> slice(kPlacementSlice);
    for (uint32_t i = 0; i < kPlacementSlice; ++i)
        slice[i] = 0.5f * float(std::sin(2 * M_PI * frequency * double(index * kPlacementSlice + i) / kPlacementRate));
    return slice;
}

/// Hands `seconds` of a sine of `frequency` to the writer in 10 ms slices of a new capture
/// stream, stamped on time from `fromNs`.
void appendTone(MovieWriter& writer, double frequency, int64_t fromNs, double seconds)
{
    const uint32_t slices = uint32_t(std::lround(seconds * kPlacementRate / kPlacementSlice));
    for (uint32_t s = 0; s < slices; ++s) {
        const uint64_t sampleTime = uint64_t(s) * kPlacementSlice;
        writer.appendAudio(toneSlice(frequency, s).data(), kPlacementSlice, sampleTime, placementStamp(fromNs, sampleTime));
    }
}

std::vector<float> stretch(const std::vector<float>& sound, double fromSeconds, double toSeconds)
{
    const size_t from = std::min(sound.size(), size_t(fromSeconds * kPlacementRate));
    const size_t to = std::min(sound.size(), size_t(toSeconds * kPlacementRate));
    return std::vector<float>(sound.begin() + long(from), sound.begin() + long(to));
}

double rms(const std::vector<float>& samples)
{
    double sum = 0;
    for (float x : samples)
        sum += double(x) * x;
    return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

/// The smallest RMS of the `windowSeconds` windows of `sound` between the two times.
double quietestWindowRms(const std::vector<float>& sound, double fromSeconds, double toSeconds, double windowSeconds)
{
    double quietest = 1e9;
    for (double at = fromSeconds; at + windowSeconds <= toSeconds; at += windowSeconds)
        quietest = std::min(quietest, rms(stretch(sound, at, at + windowSeconds)));
    return quietest;
}

/// Finishes `writer`'s movie at `path` and decodes it into `movie`.
void finishAndDecode(MovieWriter& writer, const QString& path, DecodedMovie& movie)
{
    std::atomic<bool> finished{false};
    writer.finish([&] { finished = true; });
    ASSERT_TRUE(waitUntil([&] { return finished.load(); }));
    ASSERT_FALSE(writer.hasFailed());
    movie = decodeMovie(path);
    ASSERT_TRUE(movie.opened);
}

/// After 20000 samples of one stream placed back to back, a slice of `count` samples stamped
/// `offsetSamples` after their end, either continuing that stream or starting a new one.
struct TimelineCase {
    const char* name;
    bool continuesStream;
    int64_t offsetSamples;
    uint32_t count;
    uint32_t expectedSkipped;
    int64_t expectedSilence;          // 0: no gap noted
    uint32_t expectedFollowOnSkipped;  // of the stream's next slice of 441 samples
};

TEST(MovieAudioPlacement, TheTimelineFollowsTheSampleCountAndPlacesNewStreamsByTime)
{
    constexpr int64_t kTolerance = MovieAudioTimeline::kToleranceSamples;
    const TimelineCase cases[] = {
        {"a new stream on time", false, 0, 441, 0, 0, 0},
        {"a new stream late within the jitter", false, kTolerance, 441, 0, 0, 0},
        {"a new stream early within the jitter", false, -kTolerance, 441, 0, 0, 0},
        {"a new stream after an outage", false, 44100, 441, 0, 44100, 0},
        {"a new stream overlapping by part of itself", false, -(kTolerance + 100), 4410, uint32_t(kTolerance + 100), 0, 0},
        {"a new stream wholly inside the placed sound", false, -20000, 441, 441, 0, 441},
        {"the stream's backlog after a stall, stamped early", true, -(kTolerance + 5000), 4410, 0, 0, 0},
        {"the stream's next slice stamped late", true, 44100, 441, 0, 0, 0},
    };
    for (const TimelineCase& c : cases) {
        SCOPED_TRACE(c.name);
        MovieAudioTimeline timeline(kPlacementRate);
        const int64_t origin = 5 * kPlacementSecondNs;
        ASSERT_EQ(timeline.place(0, origin, 20000), 0u);
        timeline.keep(20000);
        const uint64_t sampleTime = c.continuesStream ? 20000 : 0;
        const uint32_t skipped = timeline.place(sampleTime, placementStamp(origin, uint64_t(20000 + c.offsetSamples)), c.count);
        EXPECT_EQ(skipped, c.expectedSkipped);
        timeline.keep(c.count - skipped);
        EXPECT_EQ(timeline.origin(), origin);
        MovieAudioTimeline::Gap gap;
        ASSERT_EQ(timeline.nextGap(&gap), c.expectedSilence > 0);
        if (c.expectedSilence > 0) {
            EXPECT_EQ(gap.afterKeptSamples, 20000u);
            EXPECT_EQ(gap.silenceSamples, c.expectedSilence);
            timeline.takeGap();
        }
        // The slice that follows in the same stream comes right after it, whatever its stamp:
        // with no gap, and left out only while still inside the placed sound.
        EXPECT_EQ(timeline.place(sampleTime + c.count, origin, 441), c.expectedFollowOnSkipped);
        EXPECT_FALSE(timeline.nextGap(&gap));
    }
}

TEST(MovieAudioPlacement, SoundTheRingCouldNotTakeLeavesAGapOfItsSize)
{
    MovieAudioTimeline timeline(kPlacementRate);
    const int64_t origin = 5 * kPlacementSecondNs;
    ASSERT_EQ(timeline.place(0, origin, 441), 0u);
    timeline.keep(341);  // the ring was full: 100 samples were dropped
    EXPECT_EQ(timeline.place(441, placementStamp(origin, 441), 441), 0u);
    MovieAudioTimeline::Gap gap;
    ASSERT_TRUE(timeline.nextGap(&gap));
    EXPECT_EQ(gap.afterKeptSamples, 341u);
    EXPECT_EQ(gap.silenceSamples, 100) << "the sound after the loss stays where it belongs";
}

TEST(MovieAudioPlacement, SoundAfterAnOutageReturnsAtItsOwnTime)
{
    const QString path = TestSupport::tempPath(QStringLiteral("outage.mov"));
    auto writer = std::make_unique<MovieWriter>(MovieWriter::Settings{path, QSize(160, 288), true});
    const int64_t start = monotonicNowNs();
    ASSERT_TRUE(writer->start(start, nullptr));

    // 3 s of pictures. Sound: a 1 kHz tone for the first second; the second half of that
    // second again as a 3 kHz tone with its old stamps (must be left out); no sound for the
    // next second (the outage); the 1 kHz tone again for the last second.
    constexpr int kFrames = 90;
    for (int i = 0; i < kFrames; ++i) {
        const int64_t frameNs = int64_t(i) * kPlacementSecondNs / 30;
        if (i == 0)
            appendTone(*writer, 1000, start, 1.0);
        if (i == 30)
            appendTone(*writer, 3000, start + kPlacementSecondNs / 2, 0.5);
        if (i == 60)
            appendTone(*writer, 1000, start + 2 * kPlacementSecondNs, 1.0);
        writer->appendVideoFrame(SyntheticFrameSource::pattern(QSize(160, 288), uint64_t(i)), start + frameNs);
        ASSERT_TRUE(waitUntil([&] { return writer->recordedDurationNs() >= frameNs; }));
    }
    DecodedMovie movie;
    ASSERT_NO_FATAL_FAILURE(finishAndDecode(*writer, path, movie));
    ASSERT_EQ(movie.sampleRate, kPlacementRate);
    const double soundSeconds = double(movie.sound.size()) / kPlacementRate;
    // The track lasts as long as the pictures (the encoder's delay and last packet: two packets).
    EXPECT_NEAR(soundSeconds, 3.0, 2048.0 / kPlacementRate + 0.05);
    EXPECT_GT(meanToneShare(stretch(movie.sound, 0.1, 0.9), 1000, kPlacementRate), 0.5);
    EXPECT_LT(meanToneShare(stretch(movie.sound, 0.1, 1.9), 3000, kPlacementRate), 0.05) << "the replayed stretch was written";
    EXPECT_LT(rms(stretch(movie.sound, 1.1, 1.9)), 0.01) << "the outage is not silent";
    EXPECT_GT(meanToneShare(stretch(movie.sound, 2.1, 2.9), 1000, kPlacementRate), 0.5);
    // The tone comes back where the pictures are at 2 s.
    EXPECT_NEAR(toneOnsetSeconds(movie.sound, kPlacementRate, 1.1), 2.0, 0.1);
}

TEST(MovieAudioPlacement, SoundNotHandedOverWhenTheWaitForItEndsIsSilence)
{
    const QString path = TestSupport::tempPath(QStringLiteral("late-end.mov"));
    MovieWriter::Settings settings{path, QSize(160, 288), true};
    settings.lateSoundWaitMs = 200;
    auto writer = std::make_unique<MovieWriter>(settings);
    const int64_t start = monotonicNowNs();
    ASSERT_TRUE(writer->start(start, nullptr));

    // 2 s of pictures; the audio thread had handed over only the first second of the tone when
    // the movie is finished, and hands over nothing more.
    appendTone(*writer, 1000, start, 1.0);
    constexpr int kFrames = 61;
    for (int i = 0; i < kFrames; ++i) {
        const int64_t frameNs = int64_t(i) * kPlacementSecondNs / 30;
        writer->appendVideoFrame(SyntheticFrameSource::pattern(QSize(160, 288), uint64_t(i)), start + frameNs);
        ASSERT_TRUE(waitUntil([&] { return writer->recordedDurationNs() >= frameNs; }));
    }
    DecodedMovie movie;
    ASSERT_NO_FATAL_FAILURE(finishAndDecode(*writer, path, movie));
    ASSERT_EQ(movie.sampleRate, kPlacementRate);
    // The track ends with the pictures (the encoder's delay and last packet: two packets).
    EXPECT_NEAR(double(movie.sound.size()) / kPlacementRate, movie.lastVideoSeconds, 2048.0 / kPlacementRate);
    EXPECT_GT(meanToneShare(stretch(movie.sound, 0.1, 0.9), 1000, kPlacementRate), 0.5);
    EXPECT_LT(rms(stretch(movie.sound, 1.1, 1.9)), 0.01) << "what never arrived is silent";
}

/// Sound handed over `leadSeconds` ahead of the pictures (behind them when negative).
struct SoundAtTheEndCase {
    const char* name;
    double leadSeconds;
};

TEST(MovieAudioPlacement, TheSoundEndsWithTheLastPictureAndKeepsWhatCameAfterTheStop)
{
    const SoundAtTheEndCase cases[] = {
        {"the sound of the last half second is handed over after the stop", -0.5},
        {"sound runs half a second ahead of the pictures", 0.5},
    };
    for (const SoundAtTheEndCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = TestSupport::tempPath(QStringLiteral("end-%1.mov").arg(c.leadSeconds));
        MovieWriter::Settings settings{path, QSize(160, 288), true};
        settings.lateSoundWaitMs = 30000;  // only a hang runs out of it
        auto writer = std::make_unique<MovieWriter>(settings);
        const int64_t start = monotonicNowNs();
        ASSERT_TRUE(writer->start(start, nullptr));

        // One stream of a 1 kHz tone in 10 ms slices, stamped on time from `start`.
        uint32_t slice = 0;
        const auto handOverUpTo = [&](double seconds) {
            for (; (slice + 1) * kPlacementSlice <= uint32_t(std::max(0.0, seconds) * kPlacementRate); ++slice) {
                const uint64_t sampleTime = uint64_t(slice) * kPlacementSlice;
                writer->appendAudio(toneSlice(1000, slice).data(), kPlacementSlice, sampleTime, placementStamp(start, sampleTime));
            }
        };
        // 2 s of pictures.
        for (int i = 0; i <= 60; ++i) {
            const int64_t frameNs = int64_t(i) * kPlacementSecondNs / 30;
            handOverUpTo(double(i) / 30 + c.leadSeconds);
            writer->appendVideoFrame(SyntheticFrameSource::pattern(QSize(160, 288), uint64_t(i)), start + frameNs);
            ASSERT_TRUE(waitUntil([&] { return writer->recordedDurationNs() >= frameNs; }));
        }
        // The rest of the tone, beyond the last picture, reaches the writer after the stop.
        std::atomic<bool> finished{false};
        writer->finish([&] { finished = true; });
        TestSupport::spin(200);
        handOverUpTo(2.3);
        ASSERT_TRUE(waitUntil([&] { return finished.load(); }));
        ASSERT_FALSE(writer->hasFailed());
        const DecodedMovie movie = decodeMovie(path);
        ASSERT_TRUE(movie.opened);

        // The track ends with the last picture (the encoder's delay and last packet: two
        // packets), and the tone lasts to its end.
        EXPECT_NEAR(double(movie.sound.size()) / kPlacementRate, movie.lastVideoSeconds, 2048.0 / kPlacementRate);
        EXPECT_GT(quietestWindowRms(movie.sound, 0.1, movie.lastVideoSeconds - 0.05, 0.02), 0.2) << "a stretch of the tone became silence";
    }
}

TEST(MovieAudioPlacement, ABurstAfterA200MsStallKeepsItsSound)
{
    const QString path = TestSupport::tempPath(QStringLiteral("stall.mov"));
    auto writer = std::make_unique<MovieWriter>(MovieWriter::Settings{path, QSize(160, 288), true});
    const int64_t start = monotonicNowNs();
    ASSERT_TRUE(writer->start(start, nullptr));

    // 2 s of pictures and one stream of a 1 kHz tone in 10 ms slices. The audio thread stalls
    // from 1.0 s to 1.2 s: the 20 slices captured meanwhile arrive together at 1.2 s, each
    // stamped as if it had just been captured; the stream then goes on at its pace.
    constexpr uint32_t kSlices = 200;
    const int64_t sliceNs = kPlacementSecondNs / 100;
    const auto inBacklog = [](uint32_t slice) { return slice >= 100 && slice < 120; };
    const auto handedOverNs = [&](uint32_t slice) { return (inBacklog(slice) ? 120 : int64_t(slice)) * sliceNs; };
    // Stamped at arrival less the slice's own length, as the capture stream does.
    const auto stampNs = [&](uint32_t slice) { return start + (inBacklog(slice) ? 119 : int64_t(slice)) * sliceNs; };
    uint32_t slice = 0;
    for (int i = 0; i < 60; ++i) {
        const int64_t frameNs = int64_t(i) * kPlacementSecondNs / 30;
        for (; slice < kSlices && handedOverNs(slice) <= frameNs; ++slice)
            writer->appendAudio(toneSlice(1000, slice).data(), kPlacementSlice, uint64_t(slice) * kPlacementSlice,
                                stampNs(slice));
        writer->appendVideoFrame(SyntheticFrameSource::pattern(QSize(160, 288), uint64_t(i)), start + frameNs);
        ASSERT_TRUE(waitUntil([&] { return writer->recordedDurationNs() >= frameNs; }));
    }
    DecodedMovie movie;
    ASSERT_NO_FATAL_FAILURE(finishAndDecode(*writer, path, movie));
    EXPECT_GT(quietestWindowRms(movie.sound, 0.1, 1.9, 0.02), 0.2) << "no stretch of the tone became silence";
    EXPECT_GT(meanToneShare(stretch(movie.sound, 0.9, 1.4), 1000, kPlacementRate), 0.5);
    EXPECT_EQ(writer->droppedAudioSamples(), 0u);
}

TEST(MovieAudioPlacement, APictureAndASoundAreEachPlacedAtTheirCapturePlusTheirSourcesQuickestHandOver)
{
    // The camera and the audio server hand their data over after different delays, as real
    // ones do: pictures 300 to 380 ms after their capture, sound 100 to 180 ms. Each source is
    // placed at its capture plus its own quickest hand-over (the camera's capture instant is
    // not known, so neither is its delay): the sound captured with the picture of 0.5 s plays
    // 300 - 100 ms before it, at 0.3 s of the movie. Stamped at its bare capture it would play
    // at 0.2 s; with the pictures' hand-over, at 0.5 s.
    struct Source {
        int64_t quickestMs;
        int64_t handOverNs(int64_t index) const { return (quickestMs + 40 * (index % 3)) * 1000000; }
    };
    const Source camera{300}, microphone{100};
    const double expectedOnsetSeconds = 0.5 - double(camera.quickestMs - microphone.quickestMs) / 1000;

    const QString path = TestSupport::tempPath(QStringLiteral("together.mov"));
    auto writer = std::make_unique<MovieWriter>(MovieWriter::Settings{path, QSize(160, 288), true});
    CameraAudioTap tap(*writer);
    const int64_t start = monotonicNowNs();
    ASSERT_TRUE(writer->start(start, nullptr));

    // 2 s of pictures captured from `start`, their presentation times on a camera clock of its
    // own; a 1 kHz tone captured from 0.5 s on, with its capture times on the monotonic clock.
    constexpr int64_t kCameraClockStartUs = 5000000;
    const int64_t frameNs = kPlacementSecondNs / 30;
    const int64_t sliceNs = kPlacementSecondNs / 100;
    const int64_t soundStartNs = start + kPlacementSecondNs / 2;
    FrameCaptureClock pictureClock;
    int64_t firstStampNs = 0;
    int64_t slice = 0;
    for (int64_t frame = 0; frame < 60; ++frame) {
        const int64_t capturedNs = start + frame * frameNs;
        const int64_t arrivalNs = capturedNs + camera.handOverNs(frame);
        for (; soundStartNs + slice * sliceNs + microphone.handOverNs(slice) <= arrivalNs; ++slice) {
            const std::vector<float> samples = toneSlice(1000, uint32_t(slice));
            AudioSlice delivered;
            delivered.samples = samples.data();
            delivered.frameCount = kPlacementSlice;
            delivered.sampleTime = uint64_t(slice) * kPlacementSlice;
            delivered.captureTimeNs = soundStartNs + slice * sliceNs;
            delivered.hostTimeNs = delivered.captureTimeNs + microphone.handOverNs(slice);
            tap.didRenderAudioSampleBuffer(delivered);
        }
        const int64_t stampNs = pictureClock.captureTimeNs(kCameraClockStartUs + (capturedNs - start) / 1000, arrivalNs);
        if (frame == 0)
            firstStampNs = stampNs;
        writer->appendVideoFrame(SyntheticFrameSource::pattern(QSize(160, 288), uint64_t(frame)), stampNs);
        ASSERT_TRUE(waitUntil([&] { return writer->recordedDurationNs() >= stampNs - firstStampNs; }));
    }
    DecodedMovie movie;
    ASSERT_NO_FATAL_FAILURE(finishAndDecode(*writer, path, movie));
    const double onset = movie.soundStartSeconds + toneOnsetSeconds(movie.sound, kPlacementRate, 0.0);
    EXPECT_NEAR(onset, expectedOnsetSeconds, 0.04);
}

}  // namespace
