// An ear test whose tone plays through a private PulseAudio server that is stopped, frozen or
// made to move the stream while the test runs, or whose output is muted or stops being
// headphones: the test stops its clock, takes no samples and stores nothing; a run on a server
// that keeps playing on the output the flow checked stores its result.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <optional>

#include "FakeHearingClock.h"
#include "HearingTestSupport.h"
#include "SinkMonitorRecording.h"
#include "ToneMeasurements.h"
#include "hearing/EarTestSession.h"
#include "hearing/HearingOutputCheck.h"
#include "hearing/HearingTestClock.h"
#include "hearing/HearingTestsDataManager.h"
#include "hearing/HearingToneOutputs.h"
#include "hearing/UserTestController.h"
#include "hearing/flow/HearingFlowSupport.h"
#include "platform/audio/TonePlaybackStream.h"
#include "platform/foundation/Localization.h"
#include "platform/cloud/CloudDocumentStore.h"
#include "support/PulseTestSink.h"
#include "support/TestSupport.h"

namespace {

/// Runs pactl against the server at `address`; answers its output, none when it failed.
std::optional<QByteArray> pactlOnServer(const QString& address, const QStringList& arguments)
{
    QProcess pactl;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PULSE_SERVER"), address);
    pactl.setProcessEnvironment(environment);
    pactl.start(QStringLiteral("pactl"), arguments);
    if (!pactl.waitForFinished(10000) || pactl.exitCode() != 0)
        return std::nullopt;
    return pactl.readAllStandardOutput();
}

/// The index of the sink named `name`, -1 when the server has none.
int serverSinkIndex(const QString& address, const QString& name)
{
    const QJsonArray sinks =
        QJsonDocument::fromJson(
            pactlOnServer(address, {QStringLiteral("--format=json"), QStringLiteral("list"), QStringLiteral("sinks")})
                .value_or(QByteArray()))
            .array();
    for (const QJsonValue& sink : sinks) {
        if (sink.toObject().value(QStringLiteral("name")).toString() == name)
            return sink.toObject().value(QStringLiteral("index")).toInt();
    }
    return -1;
}

/// The server's playback stream of the hearing test ("application.name"), as pactl lists it.
QJsonObject hearingToneSinkInput(const QString& address)
{
    const QJsonArray inputs =
        QJsonDocument::fromJson(pactlOnServer(address, {QStringLiteral("--format=json"), QStringLiteral("list"),
                                                        QStringLiteral("sink-inputs")})
                                    .value_or(QByteArray()))
            .array();
    for (const QJsonValue& input : inputs) {
        const QJsonObject properties = input.toObject().value(QStringLiteral("properties")).toObject();
        if (properties.value(QStringLiteral("application.name")).toString() == QStringLiteral("Sonarium hearing test"))
            return input.toObject();
    }
    return {};
}

class EarTestOutputLossTest : public testing::Test {
protected:
    void SetUp() override
    {
        SONARIUM_REQUIRE_AUDIO_SERVER();
        address = std::make_unique<PulseServerAddress>(server.address());
        ASSERT_TRUE(server.start());
        CloudDocumentStore::setSharedForTesting(std::make_shared<HearingTestSupport::NoUploads>());
        AudioOutputRoute::setShared(route);
        HearingToneOutputs::setMakerForTesting([] { return std::make_unique<TonePlaybackStream>(); });
    }
    void TearDown() override
    {
        for (const QString& reason : std::as_const(interruptions))
            EXPECT_FALSE(reason.isEmpty()) << "an interruption says why";
        session.reset();
        server.resume();
        HearingTestSupport::finishBackgroundWork();
        address.reset();
    }

    /// A flow for `ear` (both ears: without headphones) and its ear session, started.
    void beginEarTest(TestEar ear)
    {
        flow = UserTestController::create();
        const int headphones = ear == TestEar::Both ? HTHeadphonesDescription::NoHeadphones : HTHeadphonesDescription::OnEar;
        flow->startTestWithNavigationController(nullptr, std::make_shared<HTHeadphonesDescription>(headphones));
        beginEarSession(ear);
    }
    /// The session of `ear` in the running flow, started.
    void beginEarSession(TestEar ear)
    {
        session = std::make_unique<EarTestSession>(ear, flow);
        QObject::connect(session.get(), &EarTestSession::outputInterrupted,
                         [this](const QString& reason) { interruptions.append(reason); });
        session->start();
    }
    /// beginEarTest(), answering once the tone plays.
    void startEarTest(TestEar ear)
    {
        beginEarTest(ear);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return session->testController().confirmPlaying(); }));
    }
    /// `seconds` of test time, the button held for two of every five.
    void answerFor(int seconds)
    {
        for (int second = 0; second < seconds; ++second) {
            if (second % 5 == 0)
                session->pressHearingButton();
            if (second % 5 == 2)
                session->releaseHearingButton();
            clock->advance(1'000);
        }
        session->releaseHearingButton();
    }
    /// Moves the test clock on (the button held) until the session reports an interruption.
    bool waitForInterruption()
    {
        return TestSupport::waitUntil([&] {
            session->pressHearingButton();
            clock->advance(100);
            return !interruptions.isEmpty();
        });
    }
    /// After an interruption: nothing runs, nothing was kept, and holding the button through far
    /// more than a whole test's time neither takes samples nor stores a result.
    void expectNothingKeptOrStored()
    {
        EXPECT_TRUE(session->isPaused());
        EXPECT_FALSE(session->testController().isRunning());
        EXPECT_TRUE(session->resultsArray().empty());
        EXPECT_EQ(session->testController().currentTestDuration(), 0);
        EXPECT_FALSE(session->pressHearingButton());
        clock->advance(200'000);
        EXPECT_TRUE(session->resultsArray().empty());
        EXPECT_TRUE(flow->resultModel()->leftEarResults().empty());
        EXPECT_EQ(HearingTestsDataManager::sharedInstance().itemsCount(), 0);
    }

    PrivatePulseServer server;
    std::unique_ptr<PulseServerAddress> address;  // set once the test's own server is known to be needed
    std::shared_ptr<FakeHearingClock> clock = FakeHearingClock::install();
    std::shared_ptr<HearingFlowSupport::FakeOutputRoute> route = std::make_shared<HearingFlowSupport::FakeOutputRoute>();
    std::shared_ptr<UserTestController> flow;
    std::unique_ptr<EarTestSession> session;
    QStringList interruptions;
};

}  // namespace

TEST_F(EarTestOutputLossTest, RunOnAServerThatKeepsPlayingStoresItsResult)
{
    startEarTest(TestEar::Both);
    answerFor(150);
    EXPECT_TRUE(interruptions.isEmpty());
    ASSERT_EQ(HearingTestsDataManager::sharedInstance().itemsCount(), 1);
    // 30 presses of 2 s: samples at 0, 0.5, 1.0, 1.5 and 2.0 s of each.
    EXPECT_EQ(HearingTestsDataManager::sharedInstance().itemAtIndex(0)->leftEarResults().size(), 150u);
}

TEST_F(EarTestOutputLossTest, StoppedServerStopsTheRunAndStoresNothing)
{
    startEarTest(TestEar::Both);
    answerFor(20);
    ASSERT_FALSE(session->resultsArray().empty());
    server.stop();
    ASSERT_TRUE(waitForInterruption());
    expectNothingKeptOrStored();
}

TEST_F(EarTestOutputLossTest, NoAudioServerIsToldAsSuchAtTheStartAndOnResume)
{
    const QString noServer = Localization::localizedString(HearingOutputCheck::failureKey(ToneOutputFailure::NoServer));
    server.stop();
    beginEarTest(TestEar::Both);
    ASSERT_TRUE(waitForInterruption());
    EXPECT_EQ(interruptions, QStringList{noServer});
    interruptions.clear();
    session->resumeTest();
    ASSERT_TRUE(waitForInterruption());
    EXPECT_EQ(interruptions, QStringList{noServer});
    expectNothingKeptOrStored();
}

TEST_F(EarTestOutputLossTest, FrozenServerStopsTheRunWhichStartsAgainOnceItAnswers)
{
    startEarTest(TestEar::Both);
    answerFor(20);
    ASSERT_TRUE(server.hang());
    ASSERT_TRUE(waitForInterruption());
    expectNothingKeptOrStored();

    ASSERT_TRUE(server.resume());
    interruptions.clear();
    session->resumeTest();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return session->testController().confirmPlaying(); }));
    answerFor(150);
    EXPECT_TRUE(interruptions.isEmpty());
    ASSERT_EQ(HearingTestsDataManager::sharedInstance().itemsCount(), 1);
    // Only the run after the interruption counts.
    EXPECT_EQ(HearingTestsDataManager::sharedInstance().itemAtIndex(0)->leftEarResults().size(), 150u);
}

TEST_F(EarTestOutputLossTest, StartingOnAHungServerWaitsForItWithoutCountingTime)
{
    ASSERT_TRUE(server.hang());
    beginEarTest(TestEar::Both);  // returns while the server answers nothing
    clock->advance(3'000);
    EXPECT_FALSE(session->testController().confirmPlaying());
    EXPECT_FALSE(session->pressHearingButton());
    EXPECT_EQ(session->testController().currentTestDuration(), 0);
    EXPECT_TRUE(interruptions.isEmpty());
    ASSERT_TRUE(server.resume());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return session->testController().confirmPlaying(); }));
    EXPECT_TRUE(interruptions.isEmpty());
}

TEST_F(EarTestOutputLossTest, StreamMovedToAnotherSinkStopsTheRun)
{
    startEarTest(TestEar::Both);
    answerFor(20);
    ASSERT_TRUE(pactlOnServer(server.address(), {QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                                                  QStringLiteral("sink_name=sonarium_speakers")})
                     .has_value());
    const QJsonObject tone = hearingToneSinkInput(server.address());
    ASSERT_FALSE(tone.isEmpty());
    ASSERT_TRUE(pactlOnServer(server.address(), {QStringLiteral("move-sink-input"),
                                                  QString::number(tone.value(QStringLiteral("index")).toInt()),
                                                  QStringLiteral("sonarium_speakers")})
                     .has_value());
    ASSERT_TRUE(waitForInterruption());
    EXPECT_EQ(interruptions,
              QStringList{Localization::localizedString(HearingOutputCheck::failureKey(ToneOutputFailure::Moved))})
        << "the move, and nothing before it, stopped the run";
    expectNothingKeptOrStored();
}

TEST_F(EarTestOutputLossTest, HeadphonesUnpluggedStopTheEarTestUntilTheyAreBack)
{
    route->setPortTypes({AudioOutputRoute::Headphones});
    startEarTest(TestEar::Left);
    answerFor(20);
    ASSERT_FALSE(session->resultsArray().empty());
    route->setPortTypes({AudioOutputRoute::Speaker});
    ASSERT_EQ(interruptions.size(), 1);
    expectNothingKeptOrStored();

    // Going on from the speakers is refused; with the headphones back the ear starts again.
    session->resumeTest();
    EXPECT_TRUE(session->isPaused());
    EXPECT_EQ(interruptions.size(), 2);
    route->setPortTypes({AudioOutputRoute::Headphones});
    session->resumeTest();
    EXPECT_FALSE(session->isPaused());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return session->testController().confirmPlaying(); }));
    answerFor(150);
    EXPECT_EQ(flow->resultModel()->leftEarResults().size(), 150u);
}

TEST_F(EarTestOutputLossTest, ToneStreamPlaysAtFullVolumeWhateverTheServerRemembers)
{
    ASSERT_TRUE(pactlOnServer(server.address(), {QStringLiteral("load-module"), QStringLiteral("module-stream-restore")})
                     .has_value());
    // A first test run whose stream the user turned down: the server remembers that volume.
    startEarTest(TestEar::Both);
    QJsonObject tone = hearingToneSinkInput(server.address());
    ASSERT_FALSE(tone.isEmpty());
    EXPECT_EQ(tone.value(QStringLiteral("properties")).toObject().value(QStringLiteral("media.role")).toString(),
              QStringLiteral("test"));
    ASSERT_TRUE(pactlOnServer(server.address(), {QStringLiteral("set-sink-input-volume"),
                                                  QString::number(tone.value(QStringLiteral("index")).toInt()),
                                                  QStringLiteral("30%")})
                     .has_value());
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        return hearingToneSinkInput(server.address())
                   .value(QStringLiteral("volume"))
                   .toObject()
                   .value(QStringLiteral("front-left"))
                   .toObject()
                   .value(QStringLiteral("value_percent"))
                   .toString()
               == QStringLiteral("30%");
    }));
    session.reset();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return hearingToneSinkInput(server.address()).isEmpty(); }));

    // The next run plays at the device's volume again, unmuted.
    startEarTest(TestEar::Both);
    tone = hearingToneSinkInput(server.address());
    ASSERT_FALSE(tone.isEmpty());
    EXPECT_FALSE(tone.value(QStringLiteral("mute")).toBool());
    const QJsonObject volume = tone.value(QStringLiteral("volume")).toObject();
    for (const QString& channel : {QStringLiteral("front-left"), QStringLiteral("front-right")})
        EXPECT_EQ(volume.value(channel).toObject().value(QStringLiteral("value_percent")).toString(), QStringLiteral("100%"))
            << qPrintable(channel);
}

namespace {

/// The ear test on the real output route of the private server: headphones are a null sink the
/// server describes as headphones, the speakers a plain null sink.
class EarTestOnServerOutputTest : public EarTestOutputLossTest {
protected:
    static inline const QString kPhones = QStringLiteral("sonarium_phones");
    static inline const QString kSpeakers = QStringLiteral("sonarium_speakers");
    static inline const QString kOtherPhones = QStringLiteral("sonarium_other_phones");

    void SetUp() override
    {
        EarTestOutputLossTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The shared route and tone outputs as the application makes them.
        AudioOutputRoute::setShared(nullptr);
        HearingToneOutputs::setMakerForTesting(nullptr);
        phonesModule = loadSink(kPhones, QStringLiteral("sink_properties=device.form_factor=headphone"));
        ASSERT_GE(phonesModule, 0);
        ASSERT_GE(loadSink(kSpeakers), 0);
        ASSERT_TRUE(useOutput(kPhones));
    }

    bool pactl(const QStringList& arguments) { return pactlOnServer(server.address(), arguments).has_value(); }
    /// Loads a null sink named `name` at half volume; answers its module, -1 when it failed.
    int loadSink(const QString& name, const QString& properties = {})
    {
        QStringList arguments{QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                              QStringLiteral("sink_name=") + name};
        if (!properties.isEmpty())
            arguments.append(properties);
        bool isNumber = false;
        const int module = QString::fromUtf8(pactlOnServer(server.address(), arguments).value_or(QByteArray()).trimmed())
                               .toInt(&isNumber);
        if (!isNumber || !pactl({QStringLiteral("set-sink-volume"), name, QStringLiteral("50%")}))
            return -1;
        return module;
    }
    /// A second pair of headphones (another device of the same kind).
    int loadOtherHeadphones() { return loadSink(kOtherPhones, QStringLiteral("sink_properties=device.form_factor=headphone")); }
    /// Makes `sink` the default output and waits until the route reads it.
    bool useOutput(const QString& sink)
    {
        if (!pactl({QStringLiteral("set-default-sink"), sink}))
            return false;
        return TestSupport::waitUntil([&] {
            const auto route = AudioOutputRoute::shared();
            return route->outputDeviceName() == sink && HearingOutputCheck::volumePercent(route->outputVolume()) == 50;
        });
    }
    /// The sink the hearing test's tone plays on, -1 when there is no tone stream.
    int toneSinkIndex() const
    {
        const QJsonObject tone = hearingToneSinkInput(server.address());
        return tone.isEmpty() ? -1 : tone.value(QStringLiteral("sink")).toInt();
    }
    /// Resumes the paused ear, waits until its tone plays and answers the sink it plays on.
    int resumeUntilPlaying()
    {
        interruptions.clear();
        session->resumeTest();
        if (session->isPaused() || !TestSupport::waitUntil([&] { return session->testController().confirmPlaying(); }))
            return -1;
        return toneSinkIndex();
    }
    /// A whole run of the ear under test: nothing interrupts it and its samples go to the flow.
    void expectWholeRunKept(TestEar ear)
    {
        answerFor(150);
        EXPECT_TRUE(interruptions.isEmpty()) << qPrintable(interruptions.join(u'|'));
        const auto& kept = ear == TestEar::Right ? flow->resultModel()->rightEarResults() : flow->resultModel()->leftEarResults();
        EXPECT_EQ(kept.size(), 150u);
    }

    int phonesModule = -1;
};

}  // namespace

TEST_F(EarTestOnServerOutputTest, BothEarsOnHeadphonesStoreTheirResult)
{
    startEarTest(TestEar::Left);
    answerFor(150);
    session.reset();
    beginEarSession(TestEar::Right);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return session->testController().confirmPlaying(); }));
    answerFor(150);
    EXPECT_TRUE(interruptions.isEmpty());
    ASSERT_EQ(HearingTestsDataManager::sharedInstance().itemsCount(), 1);
    const HearingTestResult stored = HearingTestsDataManager::sharedInstance().itemAtIndex(0);
    EXPECT_EQ(stored->leftEarResults().size(), 150u);
    EXPECT_EQ(stored->rightEarResults().size(), 150u);
}

TEST_F(EarTestOnServerOutputTest, MutingTheOutputMidEarStopsTheRunAndStoresNothing)
{
    startEarTest(TestEar::Left);
    answerFor(20);
    ASSERT_FALSE(session->resultsArray().empty());
    ASSERT_TRUE(pactl({QStringLiteral("set-sink-mute"), kPhones, QStringLiteral("1")}));
    ASSERT_TRUE(waitForInterruption());
    EXPECT_EQ(interruptions.value(0), Localization::localizedString(QStringLiteral("hearing_test.output.muted")));
    expectNothingKeptOrStored();
    // Resuming while muted is refused too.
    session->resumeTest();
    EXPECT_TRUE(session->isPaused());
}

TEST_F(EarTestOnServerOutputTest, TurningTheVolumeOutOfTheWindowMidEarStopsTheRun)
{
    startEarTest(TestEar::Left);
    answerFor(20);
    ASSERT_TRUE(pactl({QStringLiteral("set-sink-volume"), kPhones, QStringLiteral("20%")}));
    ASSERT_TRUE(waitForInterruption());
    EXPECT_EQ(interruptions.value(0), Localization::localizedString(QStringLiteral("hearing_test.output.volume_changed")));
    expectNothingKeptOrStored();
}

TEST_F(EarTestOnServerOutputTest, HeadphonesGoneBetweenTheEarsStopTheSecondEarAndStoreNothing)
{
    startEarTest(TestEar::Left);
    answerFor(150);
    ASSERT_EQ(flow->resultModel()->leftEarResults().size(), 150u);
    session.reset();
    ASSERT_TRUE(useOutput(kSpeakers));

    beginEarSession(TestEar::Right);
    EXPECT_TRUE(session->isPaused());
    EXPECT_EQ(interruptions, QStringList{Localization::localizedString(QStringLiteral("hearing_test.output.headphones_gone"))});
    EXPECT_FALSE(session->pressHearingButton());
    session->resumeTest();  // refused again: still on the speakers
    EXPECT_TRUE(session->isPaused());
    clock->advance(200'000);
    EXPECT_TRUE(session->resultsArray().empty());
    // The first ear's stream closes; no second one opens on the speakers.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return toneSinkIndex() == -1; })) << "a tone plays on sink " << toneSinkIndex();
    EXPECT_EQ(HearingTestsDataManager::sharedInstance().itemsCount(), 0);
}

TEST_F(EarTestOnServerOutputTest, HeadphonesUnloadedMidEarAreToldAsGoneWhenTheServerMovesTheTone)
{
    // The outputs that may take over (the speakers, the server's own null sink) play at full
    // volume, outside the window the volume step set.
    ASSERT_TRUE(pactl({QStringLiteral("set-sink-volume"), kSpeakers, QStringLiteral("100%")}));
    startEarTest(TestEar::Left);
    answerFor(20);
    ASSERT_TRUE(pactl({QStringLiteral("unload-module"), QString::number(phonesModule)}));
    ASSERT_TRUE(waitForInterruption());
    EXPECT_EQ(interruptions, QStringList{Localization::localizedString(QStringLiteral("hearing_test.output.headphones_gone"))});
    expectNothingKeptOrStored();
}

TEST_F(EarTestOnServerOutputTest, HeadphonesBackAsANewDeviceBetweenTheEarsCarryTheSecondEar)
{
    startEarTest(TestEar::Left);
    answerFor(150);
    session.reset();
    // The headphones drop: the second ear's screen is made while the speakers play, and refuses.
    ASSERT_TRUE(pactl({QStringLiteral("unload-module"), QString::number(phonesModule)}));
    ASSERT_TRUE(useOutput(kSpeakers));
    beginEarSession(TestEar::Right);
    ASSERT_TRUE(session->isPaused());
    // They come back as a new sink of the server.
    ASSERT_GE(loadSink(kPhones, QStringLiteral("sink_properties=device.form_factor=headphone")), 0);
    ASSERT_TRUE(useOutput(kPhones));
    EXPECT_EQ(resumeUntilPlaying(), serverSinkIndex(server.address(), kPhones));
    expectWholeRunKept(TestEar::Right);
    EXPECT_EQ(HearingTestsDataManager::sharedInstance().itemsCount(), 1);
}

TEST_F(EarTestOnServerOutputTest, OutputChangedToOtherHeadphonesMidEarStopsItAndItStartsAgainThere)
{
    startEarTest(TestEar::Left);
    answerFor(20);
    ASSERT_GE(loadOtherHeadphones(), 0);
    ASSERT_TRUE(useOutput(kOtherPhones));
    ASSERT_TRUE(waitForInterruption());
    EXPECT_EQ(interruptions,
              QStringList{Localization::localizedString(HearingOutputCheck::failureKey(ToneOutputFailure::Moved))});
    expectNothingKeptOrStored();
    EXPECT_EQ(resumeUntilPlaying(), serverSinkIndex(server.address(), kOtherPhones));
    expectWholeRunKept(TestEar::Left);
}

TEST_F(EarTestOnServerOutputTest, EarPausedOnOneOutputStartsAgainOnTheOutputUsedNow)
{
    startEarTest(TestEar::Left);
    answerFor(20);
    // Paused by the mute, the tone stream waits on the first headphones.
    ASSERT_TRUE(pactl({QStringLiteral("set-sink-mute"), kPhones, QStringLiteral("1")}));
    ASSERT_TRUE(waitForInterruption());
    ASSERT_GE(loadOtherHeadphones(), 0);
    ASSERT_TRUE(useOutput(kOtherPhones));
    EXPECT_EQ(resumeUntilPlaying(), serverSinkIndex(server.address(), kOtherPhones));
    expectWholeRunKept(TestEar::Left);
}

TEST_F(EarTestOnServerOutputTest, TheTonePlaysOnTheOutputTheFlowChecked)
{
    // A sink the server hands every stream of the "test" role that names no device.
    ASSERT_TRUE(pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                       QStringLiteral("sink_name=sonarium_role_sink"),
                       QStringLiteral("sink_properties=device.intended_roles=test")}));
    ASSERT_TRUE(pactl({QStringLiteral("load-module"), QStringLiteral("module-intended-roles")}));
    startEarTest(TestEar::Left);
    EXPECT_EQ(toneSinkIndex(), serverSinkIndex(server.address(), kPhones));
}

namespace {

/// The ear test on the private server's headphones in real time: the hearing test's own clock
/// and timers (none moved by hand), the tone read back from the headphones' monitor. A sink
/// that nothing else plays into renders in large blocks (a null sink's are 2 s), so the server
/// may ask for no audio for longer than a second after a tone starts.
class EarToneInRealTimeTest : public EarTestOnServerOutputTest {
protected:
    static constexpr int kRate = 44100;
    static constexpr size_t kToneSeconds = 5;
    /// A window that holds a whole pulse (290 ms on, 450 ms off) wherever it lies.
    static constexpr size_t kPulseWindow = kRate * 8 / 10;
    static constexpr float kToneThreshold = 0.003f;  // the first pulse is at -40 dBFS

    void SetUp() override
    {
        EarTestOnServerOutputTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        HearingTestClock::setSourceForTesting(nullptr);
        clock.reset();
    }

    /// After `ear` was started (or resumed), keeps it running until its tone has sounded on
    /// `monitor` for 5 s from its first sound after frame `from`; answers whether it sounded the
    /// whole time (a pulse in every window) and the ear ran on without an interruption.
    testing::AssertionResult toneSoundsFiveSeconds(SinkMonitorRecording& monitor, TestEar ear, size_t from)
    {
        const int channel = ear == TestEar::Right ? 1 : 0;
        std::vector<float> samples;
        size_t onset = 0;
        TestSupport::waitUntil([&] {
            samples = monitor.channel(channel);
            onset = from;
            while (onset < samples.size() && std::abs(samples[onset]) < kToneThreshold)
                ++onset;
            return !interruptions.isEmpty() || onset + kToneSeconds * kRate <= samples.size();
        });
        if (!interruptions.isEmpty())
            return testing::AssertionFailure() << "interrupted: " << qPrintable(interruptions.join(u'|'));
        if (onset + kToneSeconds * kRate > samples.size())
            return testing::AssertionFailure() << "the monitor holds " << (samples.size() - std::min(onset, samples.size())) / kRate
                                               << " s of tone";
        if (session->isPaused() || !session->testController().confirmPlaying())
            return testing::AssertionFailure() << "the ear no longer runs";
        for (size_t at = onset; at + kPulseWindow <= onset + kToneSeconds * kRate; at += kRate / 5) {
            if (ToneMeasurements::peak(samples, at, at + kPulseWindow) < kToneThreshold)
                return testing::AssertionFailure() << "no tone " << double(at - onset) / kRate << " s after it began";
        }
        return testing::AssertionSuccess();
    }
};

}  // namespace

TEST_F(EarToneInRealTimeTest, TenStartsInARowEachPlayTheirToneOnOnTheHeadphones)
{
    SinkMonitorRecording monitor(kPhones);
    ASSERT_TRUE(monitor.isRecording());
    flow = UserTestController::create();
    flow->startTestWithNavigationController(nullptr, std::make_shared<HTHeadphonesDescription>(HTHeadphonesDescription::OnEar));
    // Each start is a new ear screen, as between the ears; the ears take turns, so the tail of
    // one start is never read as the next one's tone.
    for (int start = 0; start < 10; ++start) {
        const TestEar ear = start % 2 == 0 ? TestEar::Left : TestEar::Right;
        session.reset();
        const size_t from = monitor.frames();
        beginEarSession(ear);
        ASSERT_TRUE(toneSoundsFiveSeconds(monitor, ear, from)) << "start " << start;
    }
}

TEST_F(EarToneInRealTimeTest, AnEarStartsAgainOnHeadphonesLoadedAgainAsANewSinkAndIsHeardThere)
{
    startEarTest(TestEar::Left);
    ASSERT_TRUE(pactl({QStringLiteral("unload-module"), QString::number(phonesModule)}));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !interruptions.isEmpty(); }));
    ASSERT_GE(loadSink(kPhones, QStringLiteral("sink_properties=device.form_factor=headphone")), 0);
    ASSERT_TRUE(useOutput(kPhones));
    SinkMonitorRecording monitor(kPhones);
    ASSERT_TRUE(monitor.isRecording());
    interruptions.clear();
    session->resumeTest();
    ASSERT_FALSE(session->isPaused());
    EXPECT_TRUE(toneSoundsFiveSeconds(monitor, TestEar::Left, 0));
    EXPECT_EQ(toneSinkIndex(), serverSinkIndex(server.address(), kPhones));
}

TEST_F(EarTestOutputLossTest, ToneStreamOnItsWayToPlayingNeverReadsAsFailed)
{
    // The connection and the stream come up on the audio thread while the main thread reads the
    // output's state over and over, as a running test does: every reading in between is Opening.
    for (int open = 0; open < 60; ++open) {
        TonePlaybackStream stream;
        stream.setRenderCallback([](float* const*, int, uint32_t) {});
        QString error;
        ASSERT_TRUE(stream.start(error)) << qPrintable(error);
        QStringList failures;
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            for (int reading = 0; reading < 1000; ++reading) {
                const ToneOutputStatus status = stream.status();
                if (status.state == ToneOutputState::Failed)
                    failures.append(status.failureReason);
                if (status.state != ToneOutputState::Opening)
                    return true;
            }
            return false;
        }));
        ASSERT_EQ(failures, QStringList()) << "open " << open;
        EXPECT_EQ(stream.state(), ToneOutputState::Playing);
    }
}
