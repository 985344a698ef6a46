// The camera screen while the audio server goes away and comes back: the screen stays up and
// keeps composing, the meter hears the server again, and a movie recorded through the outage
// is finished and plays back. Each test runs its own audio server, so stopping it disturbs no
// other test program.
#include <gtest/gtest.h>

#include <memory>

#include "CameraScreenHarness.h"
#include "MovieDecoding.h"
#include "engine/capture/SAudioController.h"
#include "engine/fft/BufferManager.h"
#include "platform/audio/AudioSlice.h"
#include "platform/camera/SyntheticFrameSource.h"
#include "records/camera/AudioControllerExtractor.h"
#include "records/camera/snmVideoOverlayShareItem.h"
#include "support/PulseTestSink.h"
#include "support/TestSupport.h"

using CameraTest::CameraScreenHarness;
using TestSupport::waitUntil;

namespace {

constexpr int kServerOutageWaitMs = 30000;

/// A private audio server playing a 1 kHz tone into its default source, named by PULSE_SERVER
/// for the test's lifetime.
class CameraAudioServerTest : public testing::Test {
protected:
    void SetUp() override
    {
        SONARIUM_REQUIRE_AUDIO_SERVER();  // asks the shared server, before the private one is named
        address_ = std::make_unique<PulseServerAddress>(server_.address());
    }

    bool startServer() { return server_.start() && server_.playSine(1000); }
    void stopServer() { server_.stop(); }

    /// The meter hears audio: samples reached its analysis window (a new window after the
    /// chain is rebuilt) and audio does not count as missing.
    static bool meterHearsAudio()
    {
        SAudioController* controller = AudioControllerExtractor::getAudioController();
        const BufferManager* window = controller ? controller->getBufferManagerInstance() : nullptr;
        return window && window->mFFTInputBufferFrameIndex() > 0 && !controller->isAudioMissing();
    }
    static bool meterMissesAudio()
    {
        SAudioController* controller = AudioControllerExtractor::getAudioController();
        return controller && controller->isAudioMissing();
    }

    /// The camera goes on composing: `frames` more pictures reach the preview.
    static bool cameraKeepsComposing(CameraScreenHarness& harness, uint64_t frames = 10)
    {
        auto* camera = static_cast<SyntheticFrameSource*>(harness.camera->painter()->camera());
        const uint64_t from = camera->frameNumber();
        return waitUntil([&] { return camera->frameNumber() >= from + frames; }) && harness.waitForOverlayRepaint();
    }

    PrivatePulseServer server_;

private:
    std::unique_ptr<PulseServerAddress> address_;
};

TEST_F(CameraAudioServerTest, TheOpenScreenOutlivesTheServerGoingAwayAndComingBack)
{
    ASSERT_TRUE(startServer());
    CameraScreenHarness harness;
    ASSERT_TRUE(harness.open());
    ASSERT_TRUE(waitUntil(meterHearsAudio, kServerOutageWaitMs));

    for (int outage = 0; outage < 2; ++outage) {
        stopServer();
        ASSERT_TRUE(waitUntil(meterMissesAudio, kServerOutageWaitMs)) << "outage " << outage;
        ASSERT_TRUE(cameraKeepsComposing(harness)) << "outage " << outage;
        ASSERT_TRUE(startServer());
        ASSERT_TRUE(waitUntil(meterHearsAudio, kServerOutageWaitMs)) << "outage " << outage;
        ASSERT_TRUE(cameraKeepsComposing(harness)) << "outage " << outage;
    }

    // A photo after the outages still reaches the share screen.
    harness.camera->recordButtonAction();
    ASSERT_TRUE(harness.waitForShareScreen());
}

TEST_F(CameraAudioServerTest, AMovieRecordedThroughAnOutageIsFinishedAndPlays)
{
    ASSERT_TRUE(startServer());
    CameraScreenHarness harness;
    ASSERT_TRUE(harness.open());
    ASSERT_TRUE(waitUntil(meterHearsAudio, kServerOutageWaitMs));
    harness.camera->btnVideoAction();
    // The movie's time line is the monotonic clock from its first picture, which comes at most
    // a frame after the recording starts: the clock tells where the movie is now. (The writer's
    // recorded time trails it on a busy machine by the pictures still to be encoded.)
    const int64_t recordingFromNs = monotonicNowNs();
    const auto movieNowNs = [&] { return monotonicNowNs() - recordingFromNs; };
    harness.camera->recordButtonAction();
    AVCameraPainter* painter = harness.camera->painter();
    ASSERT_TRUE(painter->isRecording());
    ASSERT_TRUE(waitUntil([&] { return painter->recordTime() >= 1000000000; }));

    const int64_t stoppedAt = movieNowNs();
    stopServer();
    // The server gives out audio until it has ended, which on a loaded machine can be well
    // after the stop was asked for: no tone can be in the movie after this.
    const int64_t serverGoneAt = movieNowNs();
    ASSERT_TRUE(waitUntil(meterMissesAudio, kServerOutageWaitMs));
    ASSERT_TRUE(painter->isRecording()) << "the movie carries on without sound";
    const int64_t restartedAt = movieNowNs();
    ASSERT_GT(restartedAt, stoppedAt + 300000000) << "an outage long enough to be told from the capture's latency";
    ASSERT_TRUE(startServer());
    ASSERT_TRUE(waitUntil(meterHearsAudio, kServerOutageWaitMs));
    const int64_t resumedAt = movieNowNs();
    ASSERT_TRUE(painter->isRecording());
    ASSERT_TRUE(waitUntil([&] { return painter->recordTime() >= resumedAt + 1500000000; }));

    harness.camera->recordButtonAction();
    ASSERT_TRUE(harness.waitForShareScreen());
    auto* item = qobject_cast<snmVideoOverlayShareItem*>(harness.shareScreen()->shareItem());
    ASSERT_NE(item, nullptr);
    const CameraTest::DecodedMovie movie = CameraTest::decodeMovie(item->itemUrl(), 0.5);
    ASSERT_TRUE(movie.opened);
    EXPECT_EQ(movie.videoCodec, QStringLiteral("h264"));
    EXPECT_GE(movie.lastVideoSeconds, double(resumedAt + 1500000000) / 1e9 - 0.5);
    EXPECT_EQ(movie.audioCodec, QStringLiteral("aac"));
    // The outage is silence in the sound track, and the sound of the last pictures, handed over
    // after the stop on a busy machine, is waited for: the sound ends with the pictures (within
    // the encoder's delay and last packet).
    ASSERT_EQ(movie.sampleRate, 44100);
    EXPECT_NEAR(double(movie.sound.size()) / 44100, movie.lastVideoSeconds, 2048.0 / 44100);
    // The tone comes back where the pictures are when the server is back.
    const double onset = CameraTest::toneOnsetSeconds(movie.sound, 44100, double(serverGoneAt) / 1e9 + 0.2);
    EXPECT_GE(onset, double(restartedAt) / 1e9 - 0.1);
    EXPECT_LE(onset, double(resumedAt) / 1e9 + 0.1);
    // The sound after the outage: the tone again, up to the last picture (the last second and a
    // half, clear of the encoder's last packet).
    const size_t second = 44100;
    ASSERT_GT(movie.sound.size(), 2 * second);
    const std::vector<float> last(movie.sound.end() - 3 * second / 2, movie.sound.end() - second / 10);
    EXPECT_GT(CameraTest::meanToneShare(last, 1000, 44100), 0.5);
}

}  // namespace
