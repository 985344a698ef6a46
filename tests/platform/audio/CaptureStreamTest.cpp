#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/application/Application.h"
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

/// The capture and delivery times of the slices, gathered on the PulseAudio thread.
struct CaptureTimeLog {
    static constexpr size_t kCapacity = 1 << 12;
    std::vector<AudioSlice> slices = std::vector<AudioSlice>(kCapacity);
    std::atomic<size_t> count{0};

    void take(const AudioSlice& slice)
    {
        const size_t at = count.load(std::memory_order_relaxed);
        if (at < kCapacity) {
            slices[at] = slice;
            slices[at].samples = nullptr;  // valid only during the call
            count.store(at + 1, std::memory_order_release);
        }
    }
};

TEST_F(CaptureStreamTest, SlicesCarryTheirCaptureTimeBeforeTheirDeliveryAndSpacedByTheirSamples)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    ASSERT_TRUE(useSineAsInput(sink_, 0.5));
    CaptureTimeLog log;
    CaptureStream stream(QStringLiteral("test capture"), {1, 220, 1024}, [&log](const AudioSlice& slice) { log.take(slice); });
    ASSERT_TRUE(stream.start());
    ASSERT_TRUE(waitUntil([&] { return stream.deliveredFrames() >= 44100; }));
    stream.stop();

    // The server's timing answer comes with the first deliveries; from then on every slice
    // knows when it was captured.
    const size_t count = log.count.load(std::memory_order_acquire);
    size_t timed = 0;
    while (timed < count && log.slices[timed].captureTimeNs == 0)
        ++timed;
    ASSERT_LT(timed, count / 2) << "capture times are known once the server answered";
    // From one delivery to the next the server's estimate of the latency wavers; the movie
    // writer ignores differences below two AAC packets (2048 samples) as such jitter.
    constexpr double kClockJitterNs = 2048 * 1e9 / kAudioSliceSampleRate;
    for (size_t i = timed; i < count; ++i) {
        const AudioSlice& slice = log.slices[i];
        ASSERT_NE(slice.captureTimeNs, 0) << i;
        EXPECT_LE(slice.captureTimeNs, slice.hostTimeNs) << "captured before it was delivered: " << i;
        EXPECT_LT(slice.hostTimeNs - slice.captureTimeNs, 1'000'000'000) << i;
        if (i > timed) {
            const AudioSlice& before = log.slices[i - 1];
            const int64_t bySamples = int64_t(slice.sampleTime - before.sampleTime) * 1'000'000'000 / kAudioSliceSampleRate;
            EXPECT_NEAR(double(slice.captureTimeNs - before.captureTimeNs), double(bySamples), kClockJitterNs)
                << "slice " << i;
        }
    }
}

/// When the receiver was called and with how many frames, gathered on the PulseAudio thread:
/// calls less than 3 ms apart belong to one delivery of the server.
struct DeliveryLog {
    static constexpr size_t kCapacity = 1 << 14;
    std::vector<int64_t> callTimesNs = std::vector<int64_t>(kCapacity);
    std::vector<uint32_t> callFrames = std::vector<uint32_t>(kCapacity);
    std::atomic<size_t> calls{0};
    std::atomic<uint32_t> deliveryFrames{0};

    void take(const AudioSlice& slice)
    {
        const size_t at = calls.load(std::memory_order_relaxed);
        if (at < kCapacity) {
            callTimesNs[at] = monotonicNowNs();
            callFrames[at] = slice.frameCount;
            calls.store(at + 1, std::memory_order_release);
        }
        deliveryFrames.store(slice.deliveryFrames, std::memory_order_relaxed);
    }

    /// The median size, in frames, of the deliveries that began at or after call `fromCall` and
    /// ended before the newest (which may still be coming in).
    uint32_t medianDeliveryFrames(size_t fromCall) const
    {
        const size_t count = calls.load(std::memory_order_acquire);
        const auto startsDelivery = [&](size_t i) { return i == 0 || callTimesNs[i] - callTimesNs[i - 1] > 3'000'000; };
        std::vector<uint32_t> sizes;
        size_t i = fromCall;
        while (i < count && !startsDelivery(i))
            ++i;
        while (i < count) {
            uint32_t frames = 0;
            size_t next = i;
            do
                frames += callFrames[next++];
            while (next < count && !startsDelivery(next));
            if (next == count)
                break;
            sizes.push_back(frames);
            i = next;
        }
        if (sizes.empty())
            return 0;
        std::nth_element(sizes.begin(), sizes.begin() + long(sizes.size() / 2), sizes.end());
        return sizes[sizes.size() / 2];
    }
};

TEST_F(CaptureStreamTest, InTheBackgroundTheServerDeliversInTheLargerFragment)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    ASSERT_TRUE(useSineAsInput(sink_, 0.5));
    Application::shared().transitionTo(ApplicationState::Active);
    DeliveryLog log;
    CaptureStream stream(QStringLiteral("test capture"), {1, 220, 1024, 4096},
                         [&log](const AudioSlice& slice) { log.take(slice); });
    ASSERT_TRUE(stream.start());
    ASSERT_TRUE(waitUntil([&] { return stream.deliveredFrames() > 4096; }));

    // The usual delivery over a second of audio in each state, from the first slice that
    // carries the state's fragment on. Counted by the audio and not by the clock: a busy machine
    // that runs the audio thread late merges a few deliveries, which the median passes over.
    const auto medianDeliveryOverASecond = [&](uint32_t fragment) -> uint32_t {
        if (!waitUntil([&] { return log.deliveryFrames.load() == fragment; }))
            return 0;
        const size_t fromCall = log.calls.load();
        const uint64_t fromFrame = stream.deliveredFrames();
        if (!waitUntil([&] { return stream.deliveredFrames() >= fromFrame + 44100; }))
            return 0;
        return log.medianDeliveryFrames(fromCall);
    };
    const uint32_t inFront = medianDeliveryOverASecond(1024);
    EXPECT_EQ(log.deliveryFrames.load(), 1024u);
    EXPECT_EQ(stream.fragmentFrames(), 1024u);

    Application::shared().transitionTo(ApplicationState::Background);
    EXPECT_EQ(stream.fragmentFrames(), 4096u);
    const uint32_t inBackground = medianDeliveryOverASecond(4096);
    EXPECT_EQ(log.deliveryFrames.load(), 4096u) << "slices carry the fragment in force";
    LogCapture granted;
    stream.logAudioThreadEvents();
    EXPECT_TRUE(granted.contains(QStringLiteral("is delivered in fragments of 4096 frames")));

    Application::shared().transitionTo(ApplicationState::Active);
    const uint32_t inFrontAgain = medianDeliveryOverASecond(1024);
    stream.stop();

    // 44100 frames a second: about 43 deliveries of 1024 frames (at least 30 a second). The test
    // sink's own listener holds its source to steps of 2048 frames, so 4096-frame fragments come
    // as about 21 deliveries of 2048.
    EXPECT_GT(inFront, 0u) << "audio came";
    EXPECT_LE(inFront, 44100u / 30);
    EXPECT_GE(inBackground, inFront * 10 / 6);
    EXPECT_GT(inFrontAgain, 0u) << "audio kept coming";
    EXPECT_LE(inFrontAgain, 44100u / 30);
    EXPECT_EQ(log.deliveryFrames.load(), 1024u);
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
