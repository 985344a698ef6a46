/*
 * Exercises SAudioController end to end against PulseAudio. It covers capture slices reaching the
 * FFT window and two delegate receivers, spectrum reads in front and in the background, the FFT
 * frame-size checks, and session notifications for interruption, media reset and route change. It
 * also covers recovery when the server or source disappears, hangs or starts late, and recording
 * to AAC-in-CAF with metering. CaptureTest-based tests listen to their own sink playing a sine.
 * The others start a PrivatePulseServer and keep a PulseServerAddress alive around an inner-scoped
 * controller, so that controller uses the private server. Events are posted on
 * NotificationCenter's default center, and missing-audio changes are observed there.
 */
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>

#include <atomic>
#include <cmath>
#include <functional>

#include "CaptureTestFixture.h"
#include "engine/capture/AudioRecorderDelegate.h"
#include "engine/capture/SoundTypeCallbackDelegate.h"
#include "platform/application/Application.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "support/AudioTestFiles.h"
#include "support/LogCapture.h"

using namespace TestSupport;

namespace {

/// Sums what a receiver saw; written on the PulseAudio thread, read after capture stopped.
struct SliceStatistics {
    // slices is the one field polled while capture runs, so only it is atomic. It is incremented
    // after the other fields are updated.
    std::atomic<uint64_t> slices{0};
    uint64_t frames = 0;
    uint32_t largestSlice = 0;
    double sum = 0;

    void take(const AudioSlice& slice)
    {
        largestSlice = std::max(largestSlice, slice.frameCount);
        frames += slice.frameCount;
        for (uint32_t i = 0; i < slice.frameCount; ++i)
            sum += slice.samples[i];
        slices.fetch_add(1);
    }
    // An empty receiver reports a mean of 0 rather than dividing by zero.
    double mean() const { return frames ? sum / double(frames) : 0.0; }
};

class VideoRecorder : public AudioRecorderDelegate {
public:
    // Records every slice it is handed. The test below uses it to show that this delegate gets
    // slices before DC removal.
    void didRenderAudioSampleBuffer(const AudioSlice& sampleBuffer) override { statistics.take(sampleBuffer); }
    SliceStatistics statistics;
};

class SoundClassifier : public SoundTypeCallbackDelegate {
public:
    void didGetBufferList(const AudioSlice& bufferList, uint32_t frameNumber, uint64_t timestamp) override
    {
        // Becomes false for good as soon as any call's frame number or timestamp differs from the
        // slice it arrived with.
        framesMatch = framesMatch && frameNumber == bufferList.frameCount && timestamp == bufferList.sampleTime;
        statistics.take(bufferList);
    }
    SliceStatistics statistics;
    bool framesMatch = true;
};

void postInterruption(AudioSession::InterruptionType type)
{
    // The interruption type goes into userInfo as a plain int under InterruptionTypeKey.
    NotificationCenter::defaultCenter().post(AudioSession::InterruptionNotification, {},
                                             {{AudioSession::InterruptionTypeKey, int(type)}});
}

TEST_F(CaptureTest, SlicesReachTheFftWindowWithNoOtherReceiverSet)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    makeController();
    EXPECT_FALSE(controller_->isIOUnitRunning()) << "capture started before startIOUnit()";
    ASSERT_EQ(controller_->startIOUnit(), 0);
    // The first windows may still hold the silence the new sink started with.
    EXPECT_TRUE(waitUntil([&] {
        // One bin of the default 256-level spectrum is 22050 / 256 ≈ 86 Hz.
        return waitForAnalysedAudio() && std::abs(peakFrequency(readSpectrum()) - 1000.0) < 22050.0 / 256;
    }));
}

TEST_F(CaptureTest, ReceiversGetRawAndFilteredSlicesOfAtMost220Frames)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    // With a 0.3 offset, raw slices average about 0.3. After DC removal, the average falls to
    // about 0.
    makeController(0.25, 0.3);  // a DC offset tells raw slices from filtered ones
    auto video = std::make_shared<VideoRecorder>();
    auto classifier = std::make_shared<SoundClassifier>();
    controller_->setAudioRecorderDelegate(video);
    controller_->setSoundTypeDataProvider(classifier);
    ASSERT_EQ(controller_->startIOUnit(), 0);
    // Over 400 slices of at most 220 frames each gives both receivers enough audio for their means
    // to settle.
    ASSERT_TRUE(waitUntil([&] { return classifier->statistics.slices.load() > 400; }));
    controller_->stopIOUnit();

    EXPECT_LE(video->statistics.largestSlice, 220u);
    EXPECT_LE(classifier->statistics.largestSlice, 220u);
    // Equal frame totals show that each slice reached both receivers.
    EXPECT_EQ(video->statistics.frames, classifier->statistics.frames);
    EXPECT_TRUE(classifier->framesMatch);
    EXPECT_NEAR(video->statistics.mean(), 0.3, 0.02) << "the video recorder gets the slices before DC removal";
    EXPECT_NEAR(classifier->statistics.mean(), 0.0, 0.02) << "the classifier gets them after DC removal";
}

TEST_F(CaptureTest, InTheBackgroundReadsKeepTheirLevelAndStayBehindTheLargerDeliveries)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    // The state is set to Active first, so the later switch to Background is a real transition.
    Application::shared().transitionTo(ApplicationState::Active);
    makeController();
    ASSERT_EQ(controller_->startIOUnit(), 0);
    ASSERT_TRUE(waitForAnalysedAudio());

    // Reads at the data tick's pace until the 15-read average holds only reads made here and
    // `enough` is true of them (bounded by the 30 s of a hang): the level of the last read, and
    // the most any read window ended behind the newest audio. Counted in reads and frames, not
    // in time: a busy machine only takes longer.
    struct Reads {
        // level is the peak of the last read in dB. mostFramesBehind is the largest gap seen
        // between appended audio and the end of a read window. complete becomes true only if the
        // condition was met before the 30 s limit.
        double level = 0;
        uint64_t mostFramesBehind = 0;
        bool complete = false;
    };
    const auto readUntil = [&](const std::function<bool(const Reads&)>& enough) {
        Reads reads;
        const QDeadlineTimer hang(30000);
        for (int count = 1; !hang.hasExpired(); ++count) {
            spin(50);
            BufferManager* manager = controller_->getBufferManagerInstance();
            const int64_t now = monotonicNowNs();
            // appendedFrames minus the window end at this moment is the number of the newest
            // frames that this read leaves out.
            reads.mostFramesBehind = std::max(reads.mostFramesBehind, manager->appendedFrames() - manager->windowEndAt(now));
            const std::vector<float> levels = readSpectrum();
            reads.level = *std::max_element(levels.begin() + 1, levels.end());
            // Only after more than kAveragedFrames reads have been made in this loop is the
            // averaged set made entirely of reads taken here.
            if (count > BufferManager::kAveragedFrames && enough(reads)) {
                reads.complete = true;
                break;
            }
        }
        return reads;
    };
    // 1024-frame deliveries in front: a read ends at most one and a half deliveries (1536
    // frames) behind the newest audio. In the background the deliveries are larger, and a read
    // soon after one ends further behind, up to 6144 frames.
    const Reads inFront = readUntil([](const Reads&) { return true; });
    Application::shared().transitionTo(ApplicationState::Background);
    // The background pass continues until one read falls more than 1536 frames behind, which shows
    // that the larger deliveries have started.
    const Reads inBackground = readUntil([](const Reads& reads) { return reads.mostFramesBehind > 1536; });
    Application::shared().transitionTo(ApplicationState::Active);

    ASSERT_TRUE(inFront.complete && inBackground.complete) << "no read ended behind the larger deliveries";
    // The level may move by at most 0.3 dB between the front and background passes.
    EXPECT_NEAR(inBackground.level, inFront.level, 0.3);
    EXPECT_LE(inFront.mostFramesBehind, 1536u);
    EXPECT_LE(inBackground.mostFramesBehind, 6144u);
}

TEST_F(CaptureTest, NoCaptureOpensWithoutRecordPermission)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    // With permission denied, startIOUnit must fail and log the start error. The later wait
    // confirms that no window was ever filled.
    AudioSession::sharedInstance().setRecordPermission(AudioSession::RecordPermission::Denied);
    makeController();
    LogCapture log;
    EXPECT_NE(controller_->startIOUnit(), 0);
    EXPECT_FALSE(controller_->isIOUnitRunning());
    EXPECT_TRUE(log.contains(QStringLiteral("couldn't start AURemoteIO: ")));
    spin(300);
    EXPECT_EQ(controller_->getBufferManagerInstance()->mNewFFTDataCount(), 0);
}

TEST_F(CaptureTest, StopEmptiesTheWindow)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    makeController();
    ASSERT_EQ(controller_->startIOUnit(), 0);
    ASSERT_TRUE(waitForAnalysedAudio());
    EXPECT_EQ(controller_->stopIOUnit(), 0);
    EXPECT_FALSE(controller_->isIOUnitRunning());
    // After stop, the window's fill index is back at 0.
    EXPECT_EQ(controller_->getBufferManagerInstance()->mFFTInputBufferFrameIndex(), 0u);
}

TEST(SAudioController, RefusesFrameSizesTheFftDoesNotSupport)
{
    SAudioController controller;
    // These sizes include zero, a negative value, values that are not powers of two, and 32768.
    // Each is refused with a log line and leaves the default of 512 in place.
    for (const int32_t size : {0, -512, 100, 255, 384, 1000, 32768}) {
        LogCapture log;
        controller.setMathParams(MathParams{MathParams::Hann, size});
        EXPECT_EQ(controller.mathParams().frameSize, 512) << size;
        EXPECT_TRUE(log.contains(QStringLiteral("Refused FFT frame size"))) << size;
    }
    // The accepted sizes 256, 1024 and 16384 are stored unchanged, together with the window type.
    for (const int32_t size : {256, 1024, 16384}) {
        controller.setMathParams(MathParams{MathParams::Hann, size});
        EXPECT_EQ(controller.mathParams(), (MathParams{MathParams::Hann, size}));
    }
}

TEST(SAudioController, RebuildsTheWindowForTheNewFrameSize)
{
    SAudioController controller;
    ASSERT_NE(controller.getBufferManagerInstance(), nullptr);
    EXPECT_EQ(controller.getBufferManagerInstance()->mFFTInputBufferLen(), 512u);
    controller.setMathParams(MathParams{MathParams::Rectangle, 4096});
    EXPECT_EQ(controller.getBufferManagerInstance()->mFFTInputBufferLen(), 512u) << "takes effect only on rebuild";
    controller.reinitIOUnit();
    EXPECT_EQ(controller.getBufferManagerInstance()->mFFTInputBufferLen(), 4096u);
}

TEST_F(CaptureTest, AnInterruptionStopsCaptureAndItsEndResumesIt)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    makeController();
    ASSERT_EQ(controller_->startIOUnit(), 0);
    LogCapture log;
    postInterruption(AudioSession::InterruptionBegan);
    // Capture has already stopped when post returns, because no spin happens in between.
    EXPECT_FALSE(controller_->isIOUnitRunning());
    EXPECT_TRUE(log.contains(QStringLiteral("Session interrupted > --- Begin Interruption ---")));
    postInterruption(AudioSession::InterruptionEnded);
    EXPECT_TRUE(controller_->isIOUnitRunning());
    EXPECT_TRUE(log.contains(QStringLiteral("Session interrupted > --- End Interruption ---")));
}

TEST_F(CaptureTest, AnInterruptionEndDoesNotStartCaptureThatWasStopped)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    makeController();
    // Capture was never started, so the end of the interruption has nothing to resume.
    postInterruption(AudioSession::InterruptionBegan);
    postInterruption(AudioSession::InterruptionEnded);
    EXPECT_FALSE(controller_->isIOUnitRunning());
}

TEST_F(CaptureTest, SessionEventsAreIgnoredWhileAllActionsAreStopped)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    makeController();
    ASSERT_EQ(controller_->startIOUnit(), 0);
    // While all actions are stopped, interruptions and route changes are neither logged nor acted
    // on. The reset is still logged, but the unit keeps running and the window pointer stays the
    // same.
    controller_->setStopAllActions(true);
    BufferManager* before = controller_->getBufferManagerInstance();
    LogCapture log;
    postInterruption(AudioSession::InterruptionBegan);
    NotificationCenter::defaultCenter().post(AudioSession::MediaServicesWereResetNotification);
    AudioSession::sharedInstance().postRouteChange(AudioSession::NewDeviceAvailable, QStringLiteral("before"));
    EXPECT_TRUE(controller_->isIOUnitRunning());
    EXPECT_EQ(controller_->getBufferManagerInstance(), before);
    EXPECT_TRUE(log.contains(QStringLiteral("Media server has reset")));
    EXPECT_FALSE(log.contains(QStringLiteral("Session interrupted")));
    EXPECT_FALSE(log.contains(QStringLiteral("Route change:")));
}

TEST(SAudioController, AnInterruptionOfAnotherTypeOnlyLogsItsEnd)
{
    SAudioController controller;
    LogCapture log;
    // An interruption type value not used by the other tests. Only the "End Interruption" line
    // appears, and capture stays stopped.
    NotificationCenter::defaultCenter().post(AudioSession::InterruptionNotification, {},
                                             {{AudioSession::InterruptionTypeKey, 7}});
    EXPECT_TRUE(log.contains(QStringLiteral("End Interruption")));
    EXPECT_FALSE(controller.isIOUnitRunning());
}

TEST(SAudioController, LogsEveryRouteChangeWithItsReasonAndBothRoutes)
{
    struct Case {
        AudioSession::RouteChangeReason reason;
        const char* line;
    };
    // RouteConfigurationChange is logged as ReasonUnknown. CategoryChange logs the new category
    // instead of a reason name.
    const Case cases[] = {
        {AudioSession::NewDeviceAvailable, "     NewDeviceAvailable"},
        {AudioSession::OldDeviceUnavailable, "     OldDeviceUnavailable"},
        {AudioSession::CategoryChange, " New Category: PlayAndRecord"},
        {AudioSession::Override, "     Override"},
        {AudioSession::WakeFromSleep, "     WakeFromSleep"},
        {AudioSession::NoSuitableRouteForCategory, "     NoSuitableRouteForCategory"},
        {AudioSession::RouteConfigurationChange, "     ReasonUnknown"},
    };
    SAudioController controller;
    for (const Case& c : cases) {
        LogCapture log;
        // The previous route text passed here must appear under "Previous route:", followed by a
        // "New route:" section that starts with "input: ".
        AudioSession::sharedInstance().postRouteChange(c.reason, QStringLiteral("input: old microphone"));
        const QString all = log.messages().join(QLatin1Char('\n'));
        EXPECT_TRUE(all.contains(QStringLiteral("Route change:"))) << c.reason;
        EXPECT_TRUE(all.contains(QLatin1String(c.line))) << qPrintable(all);
        EXPECT_TRUE(all.contains(QStringLiteral("Previous route:\ninput: old microphone"))) << qPrintable(all);
        EXPECT_TRUE(all.contains(QStringLiteral("New route:\ninput: "))) << qPrintable(all);
    }
}

TEST(SAudioController, AResetWhileStoppedRebuildsTheChainWithoutStartingCapture)
{
    SAudioController controller;
    // A 1024 frame size takes effect only when the window is rebuilt, so a 1024-long window shows
    // that the reset rebuilt the chain.
    controller.setMathParams(MathParams{MathParams::Rectangle, 1024});  // shows when the window is rebuilt
    NotificationCenter::defaultCenter().post(AudioSession::MediaServicesWereResetNotification);
    ASSERT_NE(controller.getBufferManagerInstance(), nullptr);
    EXPECT_EQ(controller.getBufferManagerInstance()->mFFTInputBufferLen(), 1024u);
    EXPECT_FALSE(controller.isIOUnitRunning());
}

TEST(SAudioController, ADaemonRestartRebuildsTheChainAndCaptureGoesOn)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    PrivatePulseServer server;
    ASSERT_TRUE(server.start());
    const PulseServerAddress address(server.address());
    {
        SAudioController controller;  // records the private server's default source
        ASSERT_EQ(controller.startIOUnit(), 0);
        ASSERT_TRUE(waitUntil([&] { return controller.getBufferManagerInstance()->mNewFFTDataCount() > 0; }));
        // Set after capture is running, so only the rebuild that follows the restart can bring the
        // window to 1024.
        controller.setMathParams(MathParams{MathParams::Rectangle, 1024});  // shows when the window is rebuilt

        server.stop();
        // Waiting for the session to see the server as gone ensures the restart below really is a
        // second connection.
        ASSERT_TRUE(waitUntil([] { return !AudioSession::sharedInstance().isServerAvailable(); }));
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(waitUntil(
            [&] {
                BufferManager* now = controller.getBufferManagerInstance();
                return now->mFFTInputBufferLen() == 1024 && now->mNewFFTDataCount() > 0;
            }));
        EXPECT_TRUE(controller.isIOUnitRunning());
    }
}

TEST(SAudioController, CaptureAskedForBeforeAServerAnswersStartsOnceOneDoes)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    PrivatePulseServer server;  // its address is known before it runs
    const PulseServerAddress address(server.address());
    {
        SAudioController controller;
        // The start fails because nothing is running yet, but the request is kept. Capture runs
        // once the server starts, without another startIOUnit call.
        EXPECT_NE(controller.startIOUnit(), 0);
        EXPECT_FALSE(controller.isIOUnitRunning());
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(waitUntil([&] { return controller.getBufferManagerInstance()->mNewFFTDataCount() > 0; }));
        EXPECT_TRUE(controller.isIOUnitRunning());
    }
}

/// Counts the changes of the controller's missing-audio state, in order.
struct MissingAudioEvents {
    MissingAudioEvents()
    {
        // The observer appends each reported missing state in order, so a repeated report would
        // show up as a duplicate.
        token = NotificationCenter::defaultCenter().addObserver(
            nullptr, SAudioController::AudioMissingChangedNotification,
            [this](const Notification& note) { states.append(note.userInfo.value(QStringLiteral("missing")).toBool()); });
    }
    // The observer is removed before the object dies, because the callback captures this.
    ~MissingAudioEvents() { NotificationCenter::defaultCenter().removeObserver(token); }
    QList<bool> states;
    NotificationCenter::Token token = 0;
};

TEST_F(CaptureTest, WhenTheSourceGoesAwayAudioIsMissingAndCaptureComesBackWithTheSource)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    makeController(0.5);
    MissingAudioEvents events;
    ASSERT_EQ(controller_->startIOUnit(), 0);
    ASSERT_TRUE(waitForAnalysedAudio());
    EXPECT_FALSE(controller_->isAudioMissing());

    // Unloading the monitored source takes away capture's input without stopping the controller.
    ASSERT_TRUE(sink_.unloadSource());
    ASSERT_TRUE(waitUntil([&] { return controller_->isAudioMissing(); }));
    EXPECT_EQ(events.states, QList<bool>{true});

    ASSERT_TRUE(sink_.reloadSource());
    ASSERT_TRUE(waitUntil([&] { return !controller_->isAudioMissing(); })) << "capture reopened on the source";
    EXPECT_EQ(events.states, (QList<bool>{true, false}));
    // The window is cleared so the spectrum read below comes only from audio captured after the
    // source returned.
    controller_->getBufferManagerInstance()->ClearFFTInputBuffer();
    ASSERT_TRUE(waitForAnalysedAudio());
    EXPECT_NEAR(peakFrequency(readSpectrum()), 1000.0, 22050.0 / 256) << "it hears the tone again";
}

TEST(SAudioController, ARecordStartedBeforeAServerAnswersRecordsOnceOneDoesAndCaptureComesBackAfterARestart)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    PrivatePulseServer server;  // its address is known before it runs
    const PulseServerAddress address(server.address());
    const QString recordPath = QDir::tempPath() + QStringLiteral("/before-server.caf");
    {
        SAudioController controller;
        MissingAudioEvents events;
        EXPECT_NE(controller.startIOUnit(), 0);
        // A record is requested while no server is running. Its stream has to open later, once the
        // server answers.
        controller.startFileRecord(recordPath);
        ASSERT_TRUE(waitUntil([&] { return controller.isAudioMissing(); })) << "no server: no audio";
        // The record's meter reads its own stream: no metering (0) until that stream opens.
        const auto recordHearsTheTone = [&] {
            spin(50);
            const int metering = controller.getRecorderPeakPowerForChannel();
            // A reading of 0 means no metering yet. A tone at amplitude 0.5 meters near -9, which
            // lies inside (-60, 0).
            return metering < 0 && metering > -60;
        };

        ASSERT_TRUE(server.start());
        ASSERT_TRUE(server.playSine(1000));
        ASSERT_TRUE(waitUntil([&] { return !controller.isAudioMissing(); }));
        EXPECT_TRUE(waitUntil(recordHearsTheTone)) << "the record opened its stream once the server answered";

        server.stop();
        ASSERT_TRUE(waitUntil([&] { return controller.isAudioMissing(); })) << "the server went away";
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(server.playSine(1000));
        ASSERT_TRUE(waitUntil([&] { return !controller.isAudioMissing(); })) << "and came back";
        EXPECT_TRUE(waitUntil(recordHearsTheTone)) << "the record's stream reopened too";
        controller.stopFileRecord();
        // Missing audio is reported once per outage: the chain rebuilt on the new connection
        // keeps it reported until audio really arrives.
        EXPECT_EQ(events.states, (QList<bool>{true, false, true, false}));
    }
    // The file is decoded after the controller has been destroyed, which is when the test expects
    // it to be complete.
    const DecodedFile audio = decodeFile(recordPath);
    ASSERT_TRUE(audio.opened) << "the record was completed with its packet table";
    EXPECT_GT(audio.frames(), 0u);
}

TEST(SAudioController, CaptureAndRecordsOpenWithoutWaitingForAServerThatHangs)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    PrivatePulseServer server;
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(server.playSine(1000));
    const PulseServerAddress address(server.address());
    {
        SAudioController controller;
        const auto analysedAudio = [&] { return controller.getBufferManagerInstance()->mNewFFTDataCount() > 0; };
        const auto recordHearsTheTone = [&] {
            spin(50);
            const int metering = controller.getRecorderPeakPowerForChannel();
            return metering < 0 && metering > -60;
        };
        ASSERT_EQ(controller.startIOUnit(), 0);
        ASSERT_TRUE(waitUntil(analysedAudio));

        // After hang, the server stays connected but answers nothing until resume.
        ASSERT_TRUE(server.hang());
        // The watch runs on the main thread: it notices the silence while the server hangs.
        ASSERT_TRUE(waitUntil([&] { return controller.isAudioMissing(); }));
        // Capture and a record asked for now get their streams without waiting for an answer
        // (waiting would end in a refusal, since the server answers only once it is let go).
        controller.stopIOUnit();
        EXPECT_EQ(controller.startIOUnit(), 0);
        EXPECT_TRUE(controller.isIOUnitRunning());
        controller.startFileRecord(QDir::tempPath() + QStringLiteral("/hung-server.caf"));
        // The record's stream has no audio yet, so metering reads 0 and not a floor value.
        EXPECT_EQ(controller.getRecorderPeakPowerForChannel(), 0) << "no audio reached the record yet: no metering";
        // The unit is running again but nothing has arrived, so audio is reported missing once
        // more.
        ASSERT_TRUE(waitUntil([&] { return controller.isAudioMissing(); }));

        ASSERT_TRUE(server.resume());
        EXPECT_TRUE(waitUntil([&] { return !controller.isAudioMissing(); })) << "the waiting stream opened";
        EXPECT_TRUE(waitUntil(analysedAudio));
        EXPECT_TRUE(waitUntil(recordHearsTheTone)) << "so did the record's";
        controller.stopFileRecord();
    }
}

TEST(SAudioController, ACaptureStreamTheServerLeavesUnansweredIsAskedForAnew)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    PrivatePulseServer server;
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(server.playSine(1000));
    const PulseServerAddress address(server.address());
    {
        SAudioController controller;
        ASSERT_EQ(controller.startIOUnit(), 0);
        ASSERT_TRUE(waitUntil([&] {
            return controller.getBufferManagerInstance()->mNewFFTDataCount() > 0 && !controller.isAudioMissing();
        }));

        MissingAudioEvents events;
        LogCapture log;
        // The server is frozen after events and log are created, so every change from here on is
        // recorded.
        ASSERT_TRUE(server.hang());
        // The silent stream is replaced by one whose request the frozen server does not answer.
        ASSERT_TRUE(waitUntil([&] { return log.contains(QStringLiteral("Capture reopens")); }));
        EXPECT_TRUE(waitUntil([&] { return log.contains(QStringLiteral("it is asked for anew")); }))
            << "a stream left waiting for the server's answer is given up";
        // Only one missing report appears, even though the stream was replaced and asked for
        // again.
        EXPECT_EQ(events.states, QList<bool>{true}) << "a replaced stream's empty start is no audio";

        ASSERT_TRUE(server.resume());
        EXPECT_TRUE(waitUntil([&] { return !controller.isAudioMissing(); })) << "the stream asked for anew opened";
        EXPECT_EQ(events.states, (QList<bool>{true, false}));
    }
}

TEST_F(CaptureTest, MeteringIsZeroUntilARecordStartsThenTracksTheInput)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    makeController(0.5);
    // With no record running, metering reads 0.
    EXPECT_EQ(controller_->getRecorderPeakPowerForChannel(), 0);
    controller_->startFileRecord(QString());
    EXPECT_EQ(controller_->getRecorderPeakPowerForChannel(), 0) << "an empty address starts a record";

    controller_->startFileRecord(tempPath(QStringLiteral("metered.caf")));
    EXPECT_EQ(controller_->getRecorderPeakPowerForChannel(), 0) << "a recorder that has not metered yet, not its floor";
    // trunc(10 × log10(0.5² / 2)) = trunc(−9.03)
    EXPECT_TRUE(waitUntil([&] {
        spin(50);
        return controller_->getRecorderPeakPowerForChannel() == -9;
    }));
    // The loop is 441 samples, which at 44100 Hz is 10 ms: exactly ten cycles of 1 kHz, so it
    // repeats with no break in the tone.
    ASSERT_TRUE(sink_.playLooped(PulseTestSink::sine(1000, 0.05, 441)));
    EXPECT_TRUE(waitUntil([&] {
        spin(50);
        return controller_->getRecorderPeakPowerForChannel() == -29;
    }));
    controller_->stopFileRecord();
}

TEST_F(CaptureTest, ARecordStreamTheServerKeepsWithoutAudioIsReplacedAndRecordsOnceAudioComes)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    makeController(0.5);
    ASSERT_EQ(controller_->startIOUnit(), 0);
    controller_->startFileRecord(tempPath(QStringLiteral("kept-silent.caf")));
    ASSERT_TRUE(waitUntil([&] {
        spin(50);
        return controller_->getRecorderPeakPowerForChannel() == -9;
    }));

    LogCapture log;
    ASSERT_TRUE(sink_.suspendSource(true));  // streams stay open and get nothing
    // "records again" is logged once the silent record stream has been replaced.
    EXPECT_TRUE(waitUntil([&] { return log.contains(QStringLiteral("records again")); }));
    ASSERT_TRUE(sink_.suspendSource(false));
    ASSERT_TRUE(sink_.playLooped(PulseTestSink::sine(1000, 0.05, 441)));
    EXPECT_TRUE(waitUntil([&] {
        spin(50);
        return controller_->getRecorderPeakPowerForChannel() == -29;
    })) << "the record hears the input again";
    controller_->stopFileRecord();
}

TEST_F(CaptureTest, ARecordWritesAacInCafAndALosslessCopyOnlyWhenEnabled)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    makeController(0.5);
    for (const bool lossless : {false, true}) {
        // This setting decides whether a 16-bit WAV copy is written alongside the CAF.
        UserDefaults::standard().setBool(lossless, QStringLiteral("LOSSLESS_RECORDING_ENABLED_KEY"));
        const QString name = lossless ? QStringLiteral("with-copy") : QStringLiteral("plain");
        const QString caf = tempPath(name + QStringLiteral(".caf"));
        const QString wav = tempPath(name + QStringLiteral(".wav"));
        controller_->startFileRecord(caf);
        // The copy has a capture stream of its own: on a busy machine it may not have received
        // anything yet when the record's stream first meters, so wait for its samples on disk too.
        ASSERT_TRUE(waitUntil([&] {  // 0 until the record's stream has metered
            const int metering = controller_->getRecorderPeakPowerForChannel();
            // 44 bytes is a plain WAV header. Beyond it, 16384 bytes is 4096 stereo 16-bit frames,
            // proof that the copy has received samples.
            return metering < 0 && metering > -100 && (!lossless || QFileInfo(wav).size() > 44 + 16384);
        }))
            << "audio reaches the record";
        controller_->stopFileRecord();

        const DecodedFile audio = decodeFile(caf);
        ASSERT_TRUE(audio.opened) << qPrintable(name);
        EXPECT_EQ(audio.format.codecName, QStringLiteral("aac"));
        EXPECT_EQ(audio.format.sampleRate, 44100);
        EXPECT_EQ(audio.format.channels, 2);
        EXPECT_GT(audio.frames(), 0u);
        // The WAV exists only in the lossless pass, so a copy written with the setting off fails
        // here.
        EXPECT_EQ(QFile::exists(wav), lossless);
        if (lossless) {
            const DecodedFile copy = decodeFile(wav);
            EXPECT_EQ(copy.format.codecName, QStringLiteral("pcm_s16le"));
            EXPECT_EQ(copy.format.channels, 2);
        }
    }
}

TEST_F(CaptureTest, StoppingAPausedRecordCompletesItsFile)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    makeController(0.5);
    const QString caf = tempPath(QStringLiteral("paused.caf"));
    controller_->startFileRecord(caf);
    ASSERT_TRUE(waitUntil([&] {  // 0 until the record's stream has metered
            const int metering = controller_->getRecorderPeakPowerForChannel();
            return metering < 0 && metering > -100;
        }));
    controller_->pauseFileRecord();
    // The stop comes straight after the pause. The file must still open and decode as AAC.
    controller_->stopFileRecord();
    const DecodedFile audio = decodeFile(caf);
    ASSERT_TRUE(audio.opened);
    EXPECT_EQ(audio.format.codecName, QStringLiteral("aac"));
}

}  // namespace
