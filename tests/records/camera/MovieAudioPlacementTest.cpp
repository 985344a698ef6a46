// The movie writer places sound by its capture time stamps: a stretch without sound becomes
// silence, and sound stamped inside what was written already is left out, so the sound stays
// with the pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

#include "MovieDecoding.h"
#include "platform/audio/AudioSlice.h"
#include "platform/camera/MovieAudioTimeline.h"
#include "platform/camera/MovieWriter.h"
#include "platform/camera/SyntheticFrameSource.h"
#include "support/TestSupport.h"

using namespace CameraTest;
using TestSupport::waitUntil;

namespace {

constexpr int kPlacementRate = 44100;
constexpr uint32_t kPlacementSlice = 441;  // 10 ms
constexpr int64_t kPlacementSecondNs = 1000000000;

/// Hands `seconds` of a sine of `frequency` to the writer in 10 ms slices stamped from `fromNs`.
void appendTone(MovieWriter& writer, double frequency, int64_t fromNs, double seconds)
{
    std::vector<float> slice(kPlacementSlice);
    const uint32_t slices = uint32_t(std::lround(seconds * kPlacementRate / kPlacementSlice));
    for (uint32_t s = 0; s < slices; ++s) {
        for (uint32_t i = 0; i < kPlacementSlice; ++i)
            slice[i] = 0.5f * float(std::sin(2 * M_PI * frequency * double(s * kPlacementSlice + i) / kPlacementRate));
        writer.appendAudio(slice.data(), kPlacementSlice, fromNs + int64_t(s) * kPlacementSlice * kPlacementSecondNs / kPlacementRate);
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

/// After 20000 samples placed back to back, a slice of `count` samples stamped
/// `offsetSamples` after their end.
struct TimelineCase {
    const char* name;
    int64_t offsetSamples;
    uint32_t count;
    uint32_t expectedSkipped;
    int64_t expectedSilence;  // 0: no gap noted
};

TEST(MovieAudioPlacement, TheTimelineFillsGapsLeavesOutOverlapsAndIgnoresJitter)
{
    constexpr int64_t kTolerance = MovieAudioTimeline::kToleranceSamples;
    const TimelineCase cases[] = {
        {"on time", 0, 441, 0, 0},
        {"late within the jitter", kTolerance, 441, 0, 0},
        {"early within the jitter", -kTolerance, 441, 0, 0},
        {"after an outage", 44100, 441, 0, 44100},
        {"overlapping by part of itself", -(kTolerance + 100), 4410, uint32_t(kTolerance + 100), 0},
        {"wholly inside the placed sound", -20000, 441, 441, 0},
    };
    for (const TimelineCase& c : cases) {
        SCOPED_TRACE(c.name);
        MovieAudioTimeline timeline(kPlacementRate);
        const int64_t origin = 5 * kPlacementSecondNs;
        const auto stamp = [&](int64_t position) { return origin + position * kPlacementSecondNs / kPlacementRate; };
        ASSERT_EQ(timeline.place(origin, 20000), 0u);
        timeline.keep(20000);
        const int64_t at = 20000 + c.offsetSamples;
        const uint32_t skipped = timeline.place(stamp(at), c.count);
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
        // The slice that follows on where the time line now ends is taken whole, with no gap.
        const int64_t end = 20000 + c.expectedSilence + (c.count - c.expectedSkipped);
        EXPECT_EQ(timeline.place(stamp(end), 441), 0u);
        EXPECT_FALSE(timeline.nextGap(&gap));
    }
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
    std::atomic<bool> finished{false};
    writer->finish([&] { finished = true; });
    ASSERT_TRUE(waitUntil([&] { return finished.load(); }));
    ASSERT_FALSE(writer->hasFailed());

    const DecodedMovie movie = decodeMovie(path);
    ASSERT_TRUE(movie.opened);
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

}  // namespace
