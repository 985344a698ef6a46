/*
 * Checks that a file playback stream hands a WAV file's frames to a receiver in slices of at most
 * 220 frames, stops at the file's end and starts from a set position. SetUp writes a 22050-frame
 * mono ramp to a temporary WAV. Each test opens it through open(), starts the stream, waits for
 * endReached() and only then stops it. PlayedLog keeps the left channel of what arrives in storage
 * sized beforehand, so the receiver never grows a vector. One test forces a race through two
 * static hooks on FilePlaybackStream and clears them before it asserts anything.
 */
#include <gtest/gtest.h>

#include <QDir>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/audio/AudioSession.h"
#include "platform/audio/FilePlaybackStream.h"
#include "support/AudioTestFiles.h"
#include "support/PulseTestSink.h"
#include "support/TestSupport.h"

using namespace TestSupport;

namespace {

// The written file's length; the tests expect exactly this many frames, or the rest after a set
// position.
constexpr size_t kFileFrames = 22050;

/// Left-channel samples the receiver saw, in storage made beforehand.
struct PlayedLog {
    // Twice the file's length, so that a stream handing over extra frames shows as frames above
    // kFileFrames instead of being cut off at it.
    std::vector<float> left = std::vector<float>(2 * kFileFrames);
    size_t frames = 0;
    uint32_t largestSlice = 0;

    void take(const AudioSlice& slice)
    {
        // Keeps the first sample of each frame (index i * channelCount) and ignores the rest once
        // `left` is full.
        largestSlice = std::max(largestSlice, slice.frameCount);
        for (uint32_t i = 0; i < slice.frameCount && frames < left.size(); ++i)
            left[frames++] = slice.samples[size_t(i) * slice.channelCount];
    }
};

class FilePlaybackStreamTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A ramp n % 1000 / 1000 - 0.5 in [-0.5, 0.499]: for example n = 1250 gives -0.25, so
        // neighbouring frames differ by 0.001, well above the 1/32767 the tests allow.
        for (size_t n = 0; n < kFileFrames; ++n)
            samples_.push_back(float(n % 1000) / 1000.0f - 0.5f);
        ASSERT_TRUE(writeWavFile(path_, samples_, 1));
    }

    // The receiver holds `log` by reference; each test declares the log before the stream, so the
    // stream is destroyed first.
    std::unique_ptr<FilePlaybackStream> open(PlayedLog& log)
    {
        return FilePlaybackStream::open(path_, 220, [&log](const AudioSlice& slice) { log.take(slice); });
    }

    const QString path_ = QDir::tempPath() + QStringLiteral("/played.wav");
    std::vector<float> samples_;
};

// Compares frame by frame with ASSERT, so a mismatch stops at the first bad frame instead of
// printing thousands.
TEST_F(FilePlaybackStreamTest, HandsEveryFrameOfTheFileToTheReceiverThenMarksTheEnd)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    ASSERT_TRUE(AudioSession::sharedInstance().setActive(true));
    PlayedLog log;
    auto stream = open(log);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->totalFrames(), kFileFrames);
    ASSERT_TRUE(stream->start());
    ASSERT_TRUE(waitUntil([&] { return stream->endReached(); }));
    stream->stop();
    EXPECT_EQ(stream->positionFrames(), kFileFrames);
    ASSERT_EQ(log.frames, kFileFrames) << "only the file's frames reach the receiver";
    EXPECT_LE(log.largestSlice, 220u);
    for (size_t n = 0; n < kFileFrames; ++n)
        ASSERT_NEAR(log.left[n], samples_[n], 1.0 / 32767) << "frame " << n;
}

TEST_F(FilePlaybackStreamTest, ARequestMadeWhileTheDecoderFinishesIsStillAnswered)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    ASSERT_TRUE(AudioSession::sharedInstance().setActive(true));
    // The decoder waits until the server's first request has found nothing decoded; the
    // PulseAudio thread is then held (as a busy machine may hold it) between that check and
    // leaving the request, until the decoder has read the whole file and gone quiet.
    std::atomic<bool> held{false};
    // Polls every 5 ms for at most 30 s and returns without failing; the test checks `held`
    // afterwards instead.
    const auto waitFor = [](const std::function<bool()>& condition) {
        for (int waited = 0; waited < 30000 && !condition(); waited += 5)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    // Keeps the decoder from starting until the waiting hook has run once, so the server's first
    // request finds nothing decoded.
    FilePlaybackStream::decoderStartHookForTesting = [&] { waitFor([&] { return held.load(); }); };
    // exchange() lets only the first call hold the PulseAudio thread until the decoder has
    // finished; later calls return at once.
    FilePlaybackStream::waitingHookForTesting = [&](const FilePlaybackStream& stream) {
        if (held.exchange(true))
            return;
        waitFor([&] { return stream.decoderFinished(); });
    };
    // A file shorter than the decoder's read-ahead, so that the decoder finishes.
    constexpr size_t kShortFrames = 4096;
    ASSERT_TRUE(writeWavFile(path_, std::vector<float>(samples_.begin(), samples_.begin() + kShortFrames), 1));
    PlayedLog log;
    auto stream = open(log);
    ASSERT_TRUE(stream);
    ASSERT_TRUE(stream->start());
    // Kept in a variable instead of asserted, so the static hooks are cleared before any ASSERT
    // can leave the test and leave them set for later tests.
    const bool ended = waitUntil([&] { return stream->endReached(); });
    stream->stop();
    FilePlaybackStream::waitingHookForTesting = nullptr;
    FilePlaybackStream::decoderStartHookForTesting = nullptr;
    ASSERT_TRUE(held.load()) << "the server asked before the decoder had audio";
    EXPECT_TRUE(ended) << "the file played to its end";
    EXPECT_EQ(log.frames, kShortFrames);
}

TEST_F(FilePlaybackStreamTest, StartsFromTheSetPosition)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    ASSERT_TRUE(AudioSession::sharedInstance().setActive(true));
    PlayedLog log;
    auto stream = open(log);
    ASSERT_TRUE(stream);
    // From frame 15000 the receiver should get 22050 - 15000 = 7050 frames, the first being 0 /
    // 1000 - 0.5 = -0.5.
    stream->setPositionFrames(15000);
    ASSERT_TRUE(stream->start());
    ASSERT_TRUE(waitUntil([&] { return stream->endReached(); }));
    stream->stop();
    ASSERT_EQ(log.frames, kFileFrames - 15000);
    EXPECT_NEAR(log.left[0], samples_[15000], 1.0 / 32767);
}

// open() gives back no stream for a file that does not exist.
TEST(FilePlaybackStream, IsNotMadeForAnUnreadableFile)
{
    EXPECT_FALSE(FilePlaybackStream::open(QDir::tempPath() + QStringLiteral("/missing.caf"), 220, [](const AudioSlice&) {}));
}

}  // namespace
