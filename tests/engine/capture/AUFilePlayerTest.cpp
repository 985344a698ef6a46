/*
 * Tests the file player that feeds an FFT window from an audio file, and the controller's
 * file-input mode built on it. The first tests drive the player directly: seeking by percent on a
 * 1001-frame silent file, refusing a path that cannot be opened, analysing only the left channel
 * of a stereo file, and playing an AAC-in-CAF file. The fixture writes half a second of a 1 kHz
 * sine and points a controller at it with setFileUrl followed by reinitIOUnit. Its tests check
 * that playback ends by stopping and rewinding, that an interruption end or a server reset does
 * not restart an ended file, that seeking works, and that an empty URL brings back the microphone.
 * Tests that play sound begin with SONARIUM_REQUIRE_AUDIO_SERVER().
 */
#include <gtest/gtest.h>

#include "CaptureTestFixture.h"
#include "engine/capture/AUFilePlayer.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/audio/CafAacFileWriter.h"
#include "support/AudioTestFiles.h"
#include "support/LogCapture.h"

using namespace TestSupport;

namespace {

/// Interleaves two channels.
std::vector<float> stereo(const std::vector<float>& left, const std::vector<float>& right)
{
    // The size comes from left alone, so right must hold at least left.size() samples. For
    // example, left {a, b} and right {c, d} give {a, c, b, d}.
    std::vector<float> frames(left.size() * 2);
    for (size_t i = 0; i < left.size(); ++i) {
        frames[2 * i] = left[i];
        frames[2 * i + 1] = right[i];
    }
    return frames;
}

/// Plays `path` into a fresh window until new data arrives; answers the level of the 1 kHz bin
/// region (the spectrum's maximum), or nothing when no data came.
std::optional<float> loudestLevelWhilePlaying(const QString& path)
{
    // A 512-sample window gives 256 spectrum levels, which matches the size of the vector read
    // below.
    BufferManager window(512);
    auto player = AUFilePlayer::initWithContentsOfURL(path, &window);
    if (!player)
        return std::nullopt;
    player->play();
    // If no window completes before waitUntil gives up, the caller gets nullopt rather than a
    // level read from an empty spectrum.
    if (!waitUntil([&] { return window.mNewFFTDataCount() > 0; }))
        return std::nullopt;
    player->stop();
    std::vector<float> levels(256);
    window.ReadSpectrum(levels.data(), MathParams{});
    // Bin 0 holds the DC level, so it is skipped; the maximum then comes from the tone's region.
    return *std::max_element(levels.begin() + 1, levels.end());
}

TEST(AUFilePlayer, MovesToAPercentOfTheFileTruncatingToAWholeFrame)
{
    const QString path = QDir::tempPath() + QStringLiteral("/short.wav");
    // An odd length of 1001 frames makes 50% fall between two frames (500.5), so the truncation
    // can be seen.
    ASSERT_TRUE(writeWavFile(path, std::vector<float>(1001, 0.0f), 1));
    BufferManager window(512);
    auto player = AUFilePlayer::initWithContentsOfURL(path, &window);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->totalPacketCount(), 1001u);
    struct Case {
        float percent;
        uint64_t frame;
    };
    // 99.99% of 1001 is 1000.9, which truncates to 1000. -5% clamps to frame 0, and 250% clamps to
    // the end, frame 1001.
    for (const Case c : {Case{50, 500}, Case{0, 0}, Case{100, 1001}, Case{99.99f, 1000}, Case{-5, 0}, Case{250, 1001}}) {
        player->setCurrentPositionPercent(c.percent);
        EXPECT_EQ(player->startingPacketCount(), c.frame) << c.percent;
    }
    player->setCurrentPositionPercent(50);
    // The position is read back from the stored frame, not from the percent asked for: 500 / 1001
    // is about 49.95%.
    EXPECT_NEAR(player->currentPositionInPercent(), 500.0f / 1001.0f * 100.0f, 1e-4);
}

TEST(AUFilePlayer, IsNotMadeForAFileThatCannotBeRead)
{
    BufferManager window(512);
    LogCapture log;
    // The open failure is logged with the "AudioFileOpen = " prefix, and no player is returned.
    EXPECT_FALSE(AUFilePlayer::initWithContentsOfURL(QDir::tempPath() + QStringLiteral("/missing.caf"), &window));
    EXPECT_TRUE(log.contains(QStringLiteral("AudioFileOpen = ")));
}

TEST(AUFilePlayer, AnalysesTheLeftChannelOfAStereoFile)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    ASSERT_TRUE(AudioSession::sharedInstance().setActive(true));
    const std::vector<float> tone = PulseTestSink::sine(1000, 0.5, 44100);
    const std::vector<float> silence(44100, 0.0f);
    const QString toneLeft = QDir::tempPath() + QStringLiteral("/left.wav");
    const QString toneRight = QDir::tempPath() + QStringLiteral("/right.wav");
    // The two files differ only in which channel carries the tone. The other channel is 44100 zero
    // samples.
    ASSERT_TRUE(writeWavFile(toneLeft, stereo(tone, silence), 2));
    ASSERT_TRUE(writeWavFile(toneRight, stereo(silence, tone), 2));

    const std::optional<float> heard = loudestLevelWhilePlaying(toneLeft);
    const std::optional<float> unheard = loudestLevelWhilePlaying(toneRight);
    ASSERT_TRUE(heard && unheard);
    // The thresholds are in dB. The left-tone file must peak above -20, and the right-tone file
    // must stay below -100, which is close to silence.
    EXPECT_GT(*heard, -20.0f);
    EXPECT_LT(*unheard, -100.0f);
}

TEST(AUFilePlayer, PlaysACompressedFileFromItsFirstPacket)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    ASSERT_TRUE(AudioSession::sharedInstance().setActive(true));
    const QString path = QDir::tempPath() + QStringLiteral("/tone.caf");
    const std::vector<float> tone = PulseTestSink::sine(1000, 0.5, 44100);
    auto writer = CafAacFileWriter::create(path, 44100, 2);
    ASSERT_TRUE(writer);
    ASSERT_TRUE(writer->write(stereo(tone, tone).data(), 44100));
    // The writer is finished before playback, so the file is complete when the player opens it.
    ASSERT_TRUE(writer->finish());

    const std::optional<float> level = loudestLevelWhilePlaying(path);
    ASSERT_TRUE(level);
    EXPECT_GT(*level, -20.0f);
}

class FileInputTest : public CaptureTest {
protected:
    void SetUp() override
    {
        // 22050 frames is half a second at 44100 Hz. The 0.5 s duration expected below depends on
        // this.
        ASSERT_TRUE(writeWavFile(path_, PulseTestSink::sine(1000, 0.5, 22050), 1));  // half a second
        controller_ = std::make_unique<SAudioController>();
        controller_->setFileUrl(path_);
        // The URL takes effect through reinitIOUnit. The microphone test below uses the same
        // two-step order.
        controller_->reinitIOUnit();
    }
    // Member initialisers run before SetUp, so path_ is already set when SetUp writes the file.
    const QString path_ = tempPath(QStringLiteral("input.wav"));
};

TEST_F(FileInputTest, PlaysTheFileIntoTheWindowThenStopsAndRewindsAtItsEnd)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    ASSERT_NE(controller_->filePlayer(), nullptr);
    EXPECT_NEAR(controller_->getFileDuration(), 0.5f, 1e-3f);
    EXPECT_EQ(controller_->startIOUnit(), 0);
    EXPECT_TRUE(controller_->isIOUnitRunning());
    ASSERT_TRUE(waitForAnalysedAudio());
    // The tolerance is one bin: 22050 / 256 ≈ 86 Hz for the 256 levels of the default 512-sample
    // window.
    EXPECT_NEAR(peakFrequency(readSpectrum()), 1000.0, 22050.0 / 256);
    // When the file ends, the unit stops without a stopIOUnit call. After that, the position and
    // the starting frame are both back at 0.
    ASSERT_TRUE(waitUntil([&] { return !controller_->isIOUnitRunning(); }));
    EXPECT_EQ(controller_->currentPositionInPercent(), 0.0f);
    EXPECT_EQ(controller_->filePlayer()->startingPacketCount(), 0u);
}

class FileThatEnded : public FileInputTest, public testing::WithParamInterface<const char*> {};

TEST_P(FileThatEnded, StaysStoppedAfterAnInterruptionEndOrAServerReset)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    ASSERT_EQ(controller_->startIOUnit(), 0);
    // Waiting for the end first means the event below reaches a file that has already ended, not
    // one that is still playing.
    ASSERT_TRUE(waitUntil([&] { return !controller_->isIOUnitRunning(); })) << "the half second played";
    const QString event = QString::fromLatin1(GetParam());
    NotificationCenter& center = NotificationCenter::defaultCenter();
    if (event == QLatin1String("interruption")) {
        center.post(AudioSession::InterruptionNotification, {}, {{AudioSession::InterruptionTypeKey, AudioSession::InterruptionBegan}});
        center.post(AudioSession::InterruptionNotification, {}, {{AudioSession::InterruptionTypeKey, AudioSession::InterruptionEnded}});
    } else {
        center.post(AudioSession::MediaServicesWereResetNotification);
    }
    // The pause gives any queued handlers 300 ms to act before the test checks that nothing
    // restarted.
    spin(300);
    EXPECT_FALSE(controller_->isIOUnitRunning());
    EXPECT_EQ(controller_->currentPositionInPercent(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Events, FileThatEnded, testing::Values("interruption", "reset"));

TEST_F(FileInputTest, FilePlayingThroughAServerResetGoesOnFromWhereItWas)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    // Starting from 50% of 22050 frames leaves about a quarter of a second still playing when the
    // reset arrives.
    controller_->startProcessingFileFrom(50);
    ASSERT_TRUE(controller_->isIOUnitRunning());
    NotificationCenter::defaultCenter().post(AudioSession::MediaServicesWereResetNotification);
    // This check follows the post directly, with no spin in between.
    EXPECT_TRUE(controller_->isIOUnitRunning());
    EXPECT_GE(controller_->currentPositionInPercent(), 50.0f);
    controller_->stopIOUnit();
}

TEST_F(FileInputTest, ContinuesFromTheAskedPercent)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    controller_->startProcessingFileFrom(60);
    EXPECT_TRUE(controller_->isIOUnitRunning());
    EXPECT_GE(controller_->currentPositionInPercent(), 60.0f);
    controller_->stopIOUnit();
    // 13230 is 60% of 22050. After stopping, the next start frame is at that point or later.
    EXPECT_GE(controller_->filePlayer()->startingPacketCount(), 13230u);
}

TEST_F(FileInputTest, SwitchingBackToTheMicrophoneDropsThePlayer)
{
    // An empty URL followed by reinitIOUnit drops the player and returns to microphone input.
    controller_->setFileUrl(QString());
    controller_->reinitIOUnit();
    EXPECT_EQ(controller_->filePlayer(), nullptr);
    EXPECT_EQ(controller_->getFileDuration(), 0.0f);
    // With no player, a percent start does nothing: the position stays at 0 and the unit does not
    // run.
    controller_->startProcessingFileFrom(50);  // nothing for the microphone
    EXPECT_EQ(controller_->currentPositionInPercent(), 0.0f);
    EXPECT_FALSE(controller_->isIOUnitRunning());
}

TEST(SAudioController, AnUnreadableFileLeavesAChainWithoutInput)
{
    SAudioController controller;
    LogCapture log;
    controller.setFileUrl(QDir::tempPath() + QStringLiteral("/missing.caf"));
    controller.reinitIOUnit();
    EXPECT_TRUE(log.contains(QStringLiteral("AudioFileOpen = ")));
    EXPECT_EQ(controller.filePlayer(), nullptr);
    ASSERT_NE(controller.getBufferManagerInstance(), nullptr);
    // startIOUnit still reports success even though no player exists. The 200 ms wait then shows
    // that nothing ever reached the FFT window.
    EXPECT_EQ(controller.startIOUnit(), 0);
    EXPECT_EQ(controller.getFileDuration(), 0.0f);
    spin(200);
    EXPECT_EQ(controller.getBufferManagerInstance()->mNewFFTDataCount(), 0);
}

}  // namespace
