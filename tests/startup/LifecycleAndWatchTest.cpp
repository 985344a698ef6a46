/*
 * Checks how snmAppDelegate reacts to lifecycle callbacks and to requests from the watch socket,
 * without real audio. Each test gets a fresh temporary folder, a socket name made from a random
 * UUID, and the fixture's recording container registered through SpectrumWrapper. The delegate is
 * made on a watch session and then set as that session's delegate, and the session is activated
 * last. The recorder and spectrum are shared instances that outlive the fixture, so TearDown stops
 * recording to leave the next test idle. Tests call the lifecycle methods directly, or send one
 * JSON line over a QLocalSocket and decode the reply line.
 */
#include <gtest/gtest.h>

#include <QLocalSocket>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>

#include "startup/DesktopLaunchServices.h"
#include "shell/snmAppDelegate.h"
#include "engine/recorder/RecorderTestDoubles.h"
#include "engine/recorder/SpectrumWrapper.h"
#include "engine/recorder/snmRecorder.h"
#include "spectrumview/UISpectrumView.h"
#include "spectrumview/snmSpectrum.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/watch/WatchSessionServer.h"
#include "support/TestSupport.h"

namespace {

/// The application delegate with a private watch session; the measurement controller talks to
/// a recording spectrum container (no audio needed).
class DelegateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The registered lambda hands the spectrum wrapper this fixture's container in place of a
        // real capture chain.
        SpectrumWrapper::registerSpectrumObject([this] { return &container; });
        // A random file name keeps one test's socket from colliding with another's left-over path.
        watch = std::make_unique<WatchSession>(folder.filePath(QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".sock")));
        delegate = std::make_unique<snmAppDelegate>(std::make_unique<DesktopLaunchServices>(), watch.get());
        watch->setDelegate(delegate.get());
        ASSERT_TRUE(watch->activateSession());
    }

    void TearDown() override { snmRecorder::sharedInstance().stopRecording(); }

    static snmRecorder& recorder() { return snmRecorder::sharedInstance(); }
    static bool drawing() { return snmSpectrum::sharedInstance().spectrumView()->needDrawPlot(); }
    // The value comes before the key in setString.
    static void store(const char* key, const char* value) { UserDefaults::standard().setString(value, key); }

    void startMeasuring()
    {
        recorder().startRecording();
        ASSERT_TRUE(TestSupport::waitUntil([] { return snmRecorder::sharedInstance().isActive(); }));
    }

    /// Sends one line to the watch socket; answers the reply line ("" when none came in `waitMs`).
    QByteArray sendToWatch(const QByteArray& line, int waitMs = 3000)
    {
        QLocalSocket socket;
        socket.connectToServer(watch->serverPath());
        EXPECT_TRUE(socket.waitForConnected(30000));
        // The watch protocol is line-based, so the message ends with a newline and is flushed at
        // once.
        socket.write(line + '\n');
        socket.flush();
        TestSupport::waitUntil([&] { return socket.canReadLine(); }, waitMs);
        // An empty array means no whole line arrived within waitMs.
        return socket.canReadLine() ? socket.readLine().trimmed() : QByteArray();
    }

    QTemporaryDir folder;
    RecordingSpectrumContainer container;
    std::unique_ptr<WatchSession> watch;
    std::unique_ptr<snmAppDelegate> delegate;
};

TEST_F(DelegateTest, BackgroundWithBackgroundRunningKeepsMeasuringButStopsDrawing)
{
    store("HAVE_ASKED_RIGHTS_TO_MICROPHONE", "YES");
    store("RUN_IN_BACKGROUND_KEY", "YES");
    startMeasuring();
    int minimised = 0;
    NotificationCenter::defaultCenter().addObserver(nullptr, QStringLiteral("appWasMinimized"), [&](const Notification&) { ++minimised; });
    delegate->applicationWillResignActive();
    delegate->applicationDidEnterBackground();
    EXPECT_TRUE(recorder().isActive());
    EXPECT_FALSE(drawing());
    // Both the resign and the background callbacks post "appWasMinimized", hence the count of 2.
    EXPECT_EQ(minimised, 2);
}

TEST_F(DelegateTest, ResignBeforeTheMicrophoneWasAskedKeepsMeasuringButBackgroundStops)
{
    // With background running off, the resign alone keeps the recorder on, and only entering the
    // background stops it.
    store("RUN_IN_BACKGROUND_KEY", "NO");
    startMeasuring();
    delegate->applicationWillResignActive();
    EXPECT_TRUE(recorder().isActive());
    delegate->applicationDidEnterBackground();
    EXPECT_FALSE(recorder().isActive());
}

TEST_F(DelegateTest, ReturningToTheForegroundClearsTheBadgeAndDrawsAgain)
{
    store("HAVE_ASKED_RIGHTS_TO_MICROPHONE", "YES");
    Application::shared().setApplicationIconBadgeNumber(3);
    delegate->applicationWillEnterForeground();
    // Entering the foreground resets the badge, here from 3 to 0, but drawing stays off until
    // didBecomeActive.
    EXPECT_EQ(Application::shared().applicationIconBadgeNumber(), 0);
    EXPECT_FALSE(drawing());
    int storedDataUpdates = 0;
    NotificationCenter::defaultCenter().addObserver(nullptr, QStringLiteral("StoredDataUpdateNotification"),
                                                    [&](const Notification&) { ++storedDataUpdates; });
    delegate->applicationDidBecomeActive();
    EXPECT_TRUE(drawing());
    // The stored-data update arrives after didBecomeActive returns, so the test waits for exactly
    // one.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return storedDataUpdates == 1; }));
}

TEST_F(DelegateTest, WatchRequestStartsMeasuringAndTheReplyCarriesTheReadings)
{
    ASSERT_FALSE(recorder().isActive());
    // The readings come back under "response", with the keys peak, max, avg and min.
    const auto reply = WatchSessionServer::decodeMessage(sendToWatch(R"({"counterValue": 1})"));
    ASSERT_TRUE(reply.has_value());
    const QVariantMap readings = reply->value(QStringLiteral("response")).toMap();
    for (const char* key : {"peak", "max", "avg", "min"})
        EXPECT_TRUE(readings.contains(QString::fromLatin1(key))) << key;
    EXPECT_TRUE(TestSupport::waitUntil([] { return snmRecorder::sharedInstance().isActive(); }));

    // A calibrated value of 66 set between requests comes back as the peak of the next reply.
    recorder().setCalibratedValue(66);
    const auto second = WatchSessionServer::decodeMessage(sendToWatch(R"({"counterValue": 2})"));
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->value(QStringLiteral("response")).toMap().value(QStringLiteral("peak")).toInt(), 66);
}

TEST_F(DelegateTest, WatchStopMeasurementStopsWithoutAReply)
{
    startMeasuring();
    // The short 500 ms wait suits a request that expects no answer.
    EXPECT_TRUE(sendToWatch(R"({"counterValue": "StopMeasurement"})", 500).isEmpty());
    EXPECT_TRUE(TestSupport::waitUntil([] { return !snmRecorder::sharedInstance().isActive(); }));
}

TEST_F(DelegateTest, MalformedWatchRequestChangesNothing)
{
    // Drawing is switched on first, so a stop or background reaction to a misread message would
    // show as drawing turned off.
    snmSpectrum::sharedInstance().spectrumView()->setNeedDrawPlot(true);
    const auto reply = WatchSessionServer::decodeMessage(sendToWatch("{counterValue: start"));
    ASSERT_TRUE(reply.has_value());
    EXPECT_TRUE(reply->contains(QStringLiteral("error")));
    // After the error reply, the 100 ms spin gives any delivered message time to act before the
    // state is checked.
    TestSupport::spin(100);
    EXPECT_FALSE(recorder().isActive());
    EXPECT_TRUE(drawing()) << "the message reached no one";
}

}  // namespace
