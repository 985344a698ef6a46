#include <gtest/gtest.h>

#include "platform/audio/AudioSession.h"
#include "platform/audio/CaptureStream.h"
#include "support/LogCapture.h"
#include "support/PulseTestSink.h"
#include "support/SineInput.h"
#include "support/TestSupport.h"

using namespace TestSupport;

namespace {

/// What the receiver saw, gathered on the PulseAudio thread into storage made beforehand.
struct SliceLog {
    explicit SliceLog(size_t capacity) { samples.resize(capacity); }
    std::vector<float> samples;
    size_t frames = 0;
    uint32_t largestSlice = 0;
    bool contiguous = true;
    uint64_t nextSampleTime = 0;

    void take(const AudioSlice& slice)
    {
        contiguous = contiguous && slice.sampleTime == nextSampleTime;
        nextSampleTime = slice.sampleTime + slice.frameCount;
        largestSlice = std::max(largestSlice, slice.frameCount);
        const size_t copy = std::min<size_t>(slice.frameCount, samples.size() - frames);
        std::copy_n(slice.samples, copy, samples.begin() + ptrdiff_t(frames));
        frames += copy;
    }
};

class CaptureStreamTest : public testing::Test {
protected:
    PulseTestSink sink_{QStringLiteral("capture")};
};

struct SliceCase {
    uint32_t maxSliceFrames;
    uint32_t fragmentFrames;
};

TEST_F(CaptureStreamTest, DeliversEveryCapturedFrameInSlicesNoLongerThanAsked)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    ASSERT_TRUE(useSineAsInput(sink_, 0.5));
    // The server delivers about one fragment at a time; longer chunks must be cut, not dropped.
    for (const SliceCase c : {SliceCase{220, 220}, SliceCase{100, 4096}, SliceCase{512, 220}}) {
        SliceLog log(44100);
        CaptureStream stream(QStringLiteral("test capture"), {1, c.maxSliceFrames, c.fragmentFrames},
                             [&log](const AudioSlice& slice) { log.take(slice); });
        ASSERT_TRUE(stream.start());
        ASSERT_TRUE(waitUntil([&] { return stream.deliveredFrames() >= 22050; }));
        stream.stop();
        const uint64_t delivered = stream.deliveredFrames();
        EXPECT_LE(log.largestSlice, c.maxSliceFrames);
        EXPECT_GT(log.largestSlice, 0u);
        EXPECT_TRUE(log.contiguous);
        EXPECT_EQ(log.nextSampleTime, delivered) << "frames were lost between stream and receiver";
        // The monitor gives back what the sink plays: the sine's peaks (robust against a gap
        // in the test signal on a busy machine).
        ASSERT_GE(log.frames, 22050u);
        const auto [low, high] = std::minmax_element(log.samples.begin(), log.samples.begin() + 22050);
        EXPECT_NEAR(*high, 0.5f, 1e-3f);
        EXPECT_NEAR(*low, -0.5f, 1e-3f);
        spin(100);
        EXPECT_EQ(stream.deliveredFrames(), delivered) << "delivery went on after stop()";
    }
}

TEST_F(CaptureStreamTest, RefusesToOpenWithoutRecordPermission)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    ASSERT_TRUE(useSineAsInput(sink_, 0.5));
    AudioSession::sharedInstance().setRecordPermission(AudioSession::RecordPermission::Denied);
    LogCapture log;
    bool called = false;
    CaptureStream stream(QStringLiteral("test capture"), {}, [&called](const AudioSlice&) { called = true; });
    EXPECT_FALSE(stream.start());
    EXPECT_FALSE(stream.isRunning());
    spin(100);
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.contains(QStringLiteral("Record permission is not granted")));
}

TEST_F(CaptureStreamTest, RefusesAnInputTheServerDoesNotHave)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    ASSERT_TRUE(AudioSession::sharedInstance().setActive(true));
    AudioSession::sharedInstance().setPreferredInput(QStringLiteral("sonarium_no_such_source"));
    LogCapture log;
    CaptureStream stream(QStringLiteral("test capture"), {}, [](const AudioSlice&) {});
    ASSERT_TRUE(stream.start()) << "the request goes out; the server answers later";
    ASSERT_TRUE(waitUntil([&] { return stream.hasFailed(); }));
    EXPECT_FALSE(stream.isOpening());
    stream.logAudioThreadEvents();
    stream.logAudioThreadEvents();
    const QStringList refusals = log.messages().filter(QStringLiteral("refused the capture stream from sonarium_no_such_source"));
    EXPECT_EQ(refusals.size(), 1) << "logged once, with the source: " << qPrintable(log.messages().join(QLatin1Char('\n')));
}

}  // namespace
