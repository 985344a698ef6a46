/*
 * Drives the main screen's measuring tick by hand. Each test moves the fixture's fake clock, sets
 * the recorder's level, calls measureDB directly, and then reads the gauge labels, the shared
 * MainScreenState timer, the low-level article timer and the records store. Microphone permission
 * is replaced by a held question where its timing matters. Starts that come from outside the
 * screen are fed in through the app delegate, either as a notification action or as a message on a
 * watch session socket. All of this runs on the screen that the fixture created and made active.
 */
#include <gtest/gtest.h>

#include "support/AppTestSupport.h"
#include "services/ArticlesHistoryDataManager.h"
#include "meter/MainScreenButton.h"
#include "meter/gauges/CircleLoaderGaugeViewController.h"
#include "records/snmRecordsDataManager.h"
#include "platform/views/ViewTools.h"
#include "ui/Label.h"
#include "MainScreenFixture.h"
#include "engine/recorder/RecordPermissionQuestion.h"

#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

#include "platform/watch/WatchSession.h"
#include "shell/snmAppDelegate.h"

namespace {

// Gives these tests a suite name of their own while reusing the fixture's full set-up.
class MeasuringTickTest : public MainScreenFixture {};

/// Keeps the microphone question open until the test answers it.
class HeldMicrophoneQuestion : public RecordPermissionQuestion {
public:
    // Returning true makes a start wait on requestRecordPermission. The microphone test below
    // shows that the play button stays unselected until the answer arrives.
    bool willAsk() const override { return true; }
    void requestRecordPermission(std::function<void(bool)> answer) override { pendingAnswer = std::move(answer); }
    /// Answers the open question.
    void answer(bool granted)
    {
        // The callback is moved out and the member cleared before calling it. An answer that leads
        // to a new question can then store a fresh callback without it being overwritten, and
        // pendingAnswer is empty once answered.
        auto pending = std::move(pendingAnswer);
        pendingAnswer = nullptr;
        pending(granted);
    }
    std::function<void(bool)> pendingAnswer;
};

// Stopping clears the shared timer. A second startRecording while measuring keeps the same timer
// object and adds no entry to the container's startedRecords.
TEST_F(MeasuringTickTest, TwoStartsLeaveOneTimerAndOneMeasurement)
{
    startMeasuring();
    QTimer* first = MainScreenState::shared().measuringTimer;
    ASSERT_NE(first, nullptr);
    screen->startStopMeasurements();  // running: this stops
    EXPECT_EQ(MainScreenState::shared().measuringTimer, nullptr);
    screen->startRecording();
    ASSERT_TRUE(TestSupport::waitUntil([] { return snmRecorder::sharedInstance().isActive(); }));
    QTimer* second = MainScreenState::shared().measuringTimer;
    // The count is taken right before the redundant start, so only that call is measured.
    const int startsBefore = container.startedRecords.size();
    screen->startRecording();  // a second start while measuring
    EXPECT_EQ(MainScreenState::shared().measuringTimer, second);
    EXPECT_EQ(container.startedRecords.size(), startsBefore) << "the running recorder must not restart";
}

struct IntervalCase {
    // Held as a QVariant so one case type can carry an integer, a string or no value at all.
    QVariant stored;
    double seconds;
};

class MeasuringIntervalTest : public MainScreenFixture, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(MeasuringIntervalTest, TickFollowsTheResponseTime)
{
    // The value is stored under the response-time key and read back in seconds. The timer's
    // interval is that value in milliseconds: for example, 200 gives double(0.2f), and qRound of
    // about 200.000003 is 200.
    UserDefaults::standard().setObject(GetParam().stored, QStringLiteral("RESPONSE_TIME_IN_MILLISECONDS"));
    EXPECT_DOUBLE_EQ(snmMainViewController::responseTimeInterval(), GetParam().seconds);
    startMeasuring();
    EXPECT_EQ(MainScreenState::shared().measuringTimer->interval(), qRound(GetParam().seconds * 1000));
}

// The expected seconds are float literals widened to double, so they match only a result carried
// in float precision, since double(0.2f) is not exactly 0.2. An empty QVariant gets the same 0.1 s
// default as the unusable values.
INSTANTIATE_TEST_SUITE_P(ResponseTimes, MeasuringIntervalTest,
                         ::testing::Values(IntervalCase{500, double(0.5f)}, IntervalCase{200, double(0.2f)},
                                           IntervalCase{QVariant(), double(0.1f)},
                                           // Unusable stored values: the 0.1 s default, never a 1 ms tick.
                                           IntervalCase{0, double(0.1f)}, IntervalCase{-40, double(0.1f)},
                                           IntervalCase{"fast", double(0.1f)}, IntervalCase{86400000, double(0.1f)}));

// Autosave is switched on with a time of 1, which the checks treat as one minute. A tick at
// exactly 60.0 s saves nothing. At 60.5 s one record is saved with the first start date and the
// first file name, the start date moves to the save, and recording carries on under a new name.
TEST_F(MeasuringTickTest, AutosaveComesStrictlyAfterTheAutoSaveTime)
{
    UserDefaults::standard().setString(QStringLiteral("YES"), QStringLiteral("AUTO_SAVE_KEY"));
    UserDefaults::standard().setInteger(1, QStringLiteral("AUTO_SAVE_TIME"));
    startMeasuring();
    const QDateTime started = MainScreenState::shared().recordStartDate;
    const QString firstRecord = snmRecorder::sharedInstance().currentRecordName();

    advanceClock(60.0);
    screen->measureDB();
    EXPECT_EQ(snmRecordsDataManager::sharedInstance().itemsCount(), 0) << "60.0 s is not more than one minute";

    advanceClock(0.5);
    screen->measureDB();
    ASSERT_EQ(snmRecordsDataManager::sharedInstance().itemsCount(), 1);
    const auto record = snmRecordsDataManager::sharedInstance().itemAtIndex(0);
    EXPECT_EQ(record->lastDate, started);
    EXPECT_EQ(record->recordLength, QStringLiteral("01:01")) << "60.5 s, to the nearest second";
    EXPECT_EQ(record->fileName, firstRecord);
    EXPECT_EQ(MainScreenState::shared().recordStartDate, now) << "the new record counts from the save";
    EXPECT_TRUE(screen->btnPlay()->isSelected());
    // After the save the recorder restarts; waiting for it to be active again comes before the
    // check on the new file name.
    ASSERT_TRUE(TestSupport::waitUntil([] { return snmRecorder::sharedInstance().isActive(); }));
    EXPECT_NE(snmRecorder::sharedInstance().currentRecordName(), firstRecord);

    // The total is now 90.5 s since the first start but only 30 s since the reset start date.
    // Without that reset, this tick would save a second record.
    advanceClock(30);
    screen->measureDB();
    EXPECT_EQ(snmRecordsDataManager::sharedInstance().itemsCount(), 1) << "the next save is a minute after the last";
}

// The configured interval of 7 s arms a 7000 ms timer at level 37. A second quiet tick keeps that
// same timer, and level 38 clears it, so the quiet limit lies between 37 and 38.
TEST_F(MeasuringTickTest, LowLevelArmsTheArticleTimerAndALouderLevelClearsIt)
{
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(
        R"({"lowDbArticleUrl": "https://sonarium.app/quiet", "lowDbTimeInterval": 7})"));
    startMeasuring();

    setLevel(37);
    screen->measureDB();
    QTimer* armed = screen->lowLevelTimer();
    ASSERT_NE(armed, nullptr);
    EXPECT_TRUE(armed->isActive());
    EXPECT_EQ(armed->interval(), 7000);
    screen->measureDB();
    EXPECT_EQ(screen->lowLevelTimer(), armed) << "a quiet spell arms one timer";

    setLevel(38);
    screen->measureDB();
    EXPECT_EQ(screen->lowLevelTimer(), nullptr);

    // Once the configured article is in the read history, even level 30 arms nothing.
    ArticlesHistoryDataManager::sharedInstance().addItem(QStringLiteral("https://sonarium.app/quiet"));
    setLevel(30);
    screen->measureDB();
    EXPECT_EQ(screen->lowLevelTimer(), nullptr) << "an article already read is not offered";
}

// An interval of 1e12 s would be 1e15 ms, far beyond the int range of about 2.1e9. The armed timer
// must still be active and capped at 24 × 3600 × 1000 = 86,400,000 ms.
TEST_F(MeasuringTickTest, AHugeRemoteLowLevelDelayIsCappedToATimerThatFires)
{
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(
        R"({"lowDbArticleUrl": "https://sonarium.app/quiet", "lowDbTimeInterval": 1e12})"));
    startMeasuring();
    setLevel(30);
    screen->measureDB();
    QTimer* armed = screen->lowLevelTimer();
    ASSERT_NE(armed, nullptr);
    EXPECT_TRUE(armed->isActive());
    EXPECT_EQ(armed->interval(), 24 * 3600 * 1000) << "a day at most, not an overflowed interval";
}

// The configured address is a local file rather than a web address, so no timer is armed even at
// level 20, well under the quiet limit.
TEST_F(MeasuringTickTest, LowLevelPromptOpensOnlyWebAddresses)
{
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"lowDbArticleUrl": "file:///etc/passwd", "lowDbTimeInterval": 7})"));
    startMeasuring();
    setLevel(20);
    screen->measureDB();
    EXPECT_EQ(screen->lowLevelTimer(), nullptr);
}

// A level of 64 after 75 s shows "64" and "01:15", since 75 s is 1 min 15 s. Once the application
// is in the background, a tick at level 80 leaves the centre label unchanged.
TEST_F(MeasuringTickTest, TickFeedsTheGaugeOnlyWhileActive)
{
    startMeasuring();
    auto* gauge = dynamic_cast<CircleLoaderGaugeViewController*>(screen->gaugeViewController());
    ASSERT_NE(gauge, nullptr);
    setLevel(64);
    advanceClock(75);
    screen->measureDB();
    EXPECT_EQ(gauge->lblCenter()->text(), QStringLiteral("64"));
    EXPECT_EQ(gauge->lblTime()->text(), QStringLiteral("01:15"));

    Application::shared().transitionTo(ApplicationState::Background);
    setLevel(80);
    screen->measureDB();
    EXPECT_EQ(gauge->lblCenter()->text(), QStringLiteral("64")) << "in the background the gauge is left alone";
}

// Two live ticks of 10 s each show 00:20 and arm the article timer at level 30. Three ticks
// without audio then mark the gauge stale, show "--", fade the gauge and caption, freeze the time
// and statistics, and drop the timer.
TEST_F(MeasuringTickTest, WhileNoAudioArrivesTheReadingsShowAsStaleAndStandStill)
{
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(
        R"({"lowDbArticleUrl": "https://sonarium.app/quiet", "lowDbTimeInterval": 7})"));
    startMeasuring();
    auto* gauge = dynamic_cast<CircleLoaderGaugeViewController*>(screen->gaugeViewController());
    ASSERT_NE(gauge, nullptr);
    setLevel(85);
    advanceClock(10);
    screen->measureDB();
    setLevel(30);
    advanceClock(10);
    screen->measureDB();
    ASSERT_EQ(gauge->lblCenter()->text(), QStringLiteral("30"));
    ASSERT_NE(screen->lowLevelTimer(), nullptr) << "a quiet live level arms the article prompt";
    const QStringList maxMinAvg{gauge->lblMax()->text(), gauge->lblMin()->text(), gauge->lblAvg()->text()};
    const QString time = gauge->lblTime()->text();
    EXPECT_EQ(time, QStringLiteral("00:20"));

    container.audioMissing = true;  // the input went away: the recorder keeps its last level
    for (int tick = 0; tick < 3; ++tick) {
        advanceClock(10);
        screen->measureDB();
    }
    EXPECT_TRUE(gauge->readingsStale());
    EXPECT_EQ(gauge->lblCenter()->text(), QStringLiteral("--"));
    EXPECT_LT(ViewTools::alpha(gauge->view()), 1.0);
    EXPECT_LT(ViewTools::alpha(screen->lblMainText()), 1.0) << "the caption describes a stale level";
    EXPECT_EQ(gauge->lblTime()->text(), time) << "the time stands still while nothing is measured";
    EXPECT_EQ((QStringList{gauge->lblMax()->text(), gauge->lblMin()->text(), gauge->lblAvg()->text()}), maxMinAvg);
    EXPECT_EQ(screen->lowLevelTimer(), nullptr) << "a stale quiet level is no quiet spell";

    container.audioMissing = false;
    setLevel(70);
    advanceClock(10);
    screen->measureDB();
    EXPECT_FALSE(gauge->readingsStale());
    EXPECT_EQ(gauge->lblCenter()->text(), QStringLiteral("70"));
    EXPECT_DOUBLE_EQ(ViewTools::alpha(gauge->view()), 1.0);
    EXPECT_DOUBLE_EQ(ViewTools::alpha(screen->lblMainText()), 1.0);
    // The count is 20 s before the gap plus 10 s of this live tick. The 30 s without audio are
    // skipped, so the label shows 00:30 rather than 01:00.
    EXPECT_EQ(gauge->lblTime()->text(), QStringLiteral("00:30")) << "the time goes on without the 30 s gap";
}

TEST_F(MeasuringTickTest, AMeasurementBeginsWithTheMicrophoneAnswerAndARefusalShowsNoStatistics)
{
    auto question = std::make_shared<HeldMicrophoneQuestion>();
    // Registers the held question in place of the normal microphone permission check for the rest
    // of this test.
    RecordPermissionQuestion::registerQuestion(question);
    auto* gauge = dynamic_cast<CircleLoaderGaugeViewController*>(screen->gaugeViewController());
    ASSERT_NE(gauge, nullptr);

    QTest::mouseClick(screen->btnPlay(), Qt::LeftButton);
    ASSERT_TRUE(question->pendingAnswer) << "the start asks";
    EXPECT_FALSE(screen->btnPlay()->isSelected()) << "play, not stop, while the question is open";
    // If the start date were taken at the tap, the first tick would read 00:18 instead of 00:00.
    advanceClock(18);  // the user takes a while to answer
    question->answer(true);
    ASSERT_TRUE(snmRecorder::sharedInstance().isActive());
    EXPECT_TRUE(screen->btnPlay()->isSelected());
    setLevel(64);
    screen->measureDB();
    EXPECT_EQ(gauge->lblTime()->text(), QStringLiteral("00:00")) << "the time counts from the answer, not from the tap";
    setLevel(66);
    // Three ticks at 66 are enough for the maximum label to show 66 before the restart.
    for (int tick = 0; tick < 3; ++tick)
        screen->measureDB();
    ASSERT_EQ(gauge->lblMax()->text(), QStringLiteral("66"));

    // The stop and the second start leave a fresh open question. answer() can hold it because it
    // cleared the previous callback before calling it.
    QTest::mouseClick(screen->btnPlay(), Qt::LeftButton);  // stop
    QTest::mouseClick(screen->btnPlay(), Qt::LeftButton);  // and start again
    ASSERT_TRUE(question->pendingAnswer);
    EXPECT_FALSE(screen->btnPlay()->isSelected());
    question->answer(false);
    EXPECT_FALSE(snmRecorder::sharedInstance().isActive());
    EXPECT_FALSE(screen->btnPlay()->isSelected());
    EXPECT_EQ(MainScreenState::shared().measuringTimer, nullptr);
    // The statistics must read "--" after the refusal, even though the earlier run left 66 as its
    // maximum.
    for (Label* statistic : {gauge->lblMax(), gauge->lblAvg(), gauge->lblMin()})
        EXPECT_EQ(statistic->text(), QStringLiteral("--")) << "nothing was measured, not the last measurement's figures";
}

// A refusal arriving while measuring unselects the play button and drops the shared timer.
TEST_F(MeasuringTickTest, MicrophoneRefusalStopsTheDisplay)
{
    startMeasuring();
    screen->micAccessDenied();
    EXPECT_FALSE(screen->btnPlay()->isSelected());
    EXPECT_EQ(MainScreenState::shared().measuringTimer, nullptr);
}

/// A start that does not come from the main screen's own controls.
struct OutsideStart {
    // Also used as the gtest parameter name, so it must be a valid identifier.
    const char* name;
    void (*start)();
};

void startFromNotificationAction()
{
    // The "measure" action identifier is routed through the app delegate, with empty extra
    // arguments.
    snmAppDelegate::sharedDelegate().handleActionWithIdentifier(QStringLiteral("measure"), {}, {});
}

/// A watch's message through the session's socket, as a paired watch sends it.
void startFromWatchMessage()
{
    // The socket lives in a fresh folder that is removed on return, together with the session and
    // the client socket.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    WatchSession session(folder.filePath(QStringLiteral("watch.sock")));
    session.setDelegate(&snmAppDelegate::sharedDelegate());
    ASSERT_TRUE(session.activateSession());
    QLocalSocket socket;
    socket.connectToServer(session.serverPath());
    // Inside a void helper, an ASSERT failure returns only from this function; the calling test
    // then fails while waiting for the recorder.
    ASSERT_TRUE(socket.waitForConnected(30000));
    // Sends one JSON object as a single line ending in a newline. Waiting for a reply line shows
    // that the session handled it before everything here goes out of scope.
    socket.write("{\"counterValue\": 1}\n");
    socket.flush();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return socket.canReadLine(); })) << "the watch is answered";
}

class MeasuringStartedElsewhere : public MainScreenFixture, public ::testing::WithParamInterface<OutsideStart> {};

// After a stop by the user, an outside start must make the recorder active and select play. The
// centre label then follows levels 64 and 71 with no measureDB calls from the test, so the
// screen's own timer is ticking.
TEST_P(MeasuringStartedElsewhere, OverAStoppedMeterShowsMovingReadings)
{
    startMeasuring();
    screen->startStopMeasurements();  // the user stops
    ASSERT_FALSE(snmRecorder::sharedInstance().isActive());
    auto* gauge = dynamic_cast<CircleLoaderGaugeViewController*>(screen->gaugeViewController());
    ASSERT_NE(gauge, nullptr);

    GetParam().start();
    ASSERT_TRUE(TestSupport::waitUntil([] { return snmRecorder::sharedInstance().isActive(); }));
    EXPECT_TRUE(screen->btnPlay()->isSelected());
    for (const int level : {64, 71}) {
        setLevel(level);
        EXPECT_TRUE(TestSupport::waitUntil([&] { return gauge->lblCenter()->text() == QString::number(level); }))
            << "the readings stand at " << gauge->lblCenter()->text().toStdString();
    }
}

// The name generator appends the case name to each test, for example
// OverAStoppedMeterShowsMovingReadings/WatchMessage.
INSTANTIATE_TEST_SUITE_P(Starts, MeasuringStartedElsewhere,
                         ::testing::Values(OutsideStart{"NotificationAction", startFromNotificationAction},
                                           OutsideStart{"WatchMessage", startFromWatchMessage}),
                         [](const ::testing::TestParamInfo<OutsideStart>& info) { return std::string(info.param.name); });

}  // namespace
