// The whole application launched, measuring from the start, and ended: by closing its window,
// or as a crash ends it. Only a measurement a crash cut off comes back as a record nobody saved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include "engine/recorder/snmRecorder.h"
#include "meter/MainScreenButton.h"
#include "meter/snmMainViewController.h"
#include "onboarding/OnboardingLaunch.h"
#include "platform/audio/AudioSession.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/location/LocationManager.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Window.h"
#include "records/FileRecorderManager.h"
#include "records/RecordFilesCleanup.h"
#include "records/snmRecordsDataManager.h"
#include "records/snmRecordsViewController.h"
#include "startup/AppStartup.h"
#include "support/AppTestSupport.h"
#include "support/PulseTestSink.h"
#include "support/ScreenTestSupport.h"

namespace {

class MeasurementLifecycle : public ::testing::Test {
protected:
    void SetUp() override
    {
        SONARIUM_REQUIRE_AUDIO_SERVER();
        sink = std::make_unique<PulseTestSink>(QStringLiteral("lifecycle"));
        ASSERT_TRUE(sink->isReady());
        ASSERT_TRUE(sink->playLooped(PulseTestSink::sine(1000, 0.05, 441)));
    }
    void TearDown() override
    {
        window.reset();
        ScreenTestSupport::flushDeferredDeletes();
    }

    static snmRecordsDataManager& records() { return snmRecordsDataManager::sharedInstance(); }

    /// Launches the onboarded application on the sink's input; answers the main screen once its
    /// measurement has written a reading to its record, null when that did not happen.
    snmMainViewController* launchUntilARecordHasReadings()
    {
        LocationManager::setSourceFactory([](QObject*) { return nullptr; });
        UserDefaults::standard().setBool(true, QString::fromLatin1(OnboardingLaunch::kFlowFinishedKey));
        UserNotificationCenter::current().setAuthorizationStatus(NotificationAuthorizationStatus::Denied);
        AudioSession::sharedInstance().setPreferredInput(sink->sourceName());
        window.reset(AppStartup::launch());
        snmMainViewController* screen = nullptr;
        const bool measuring = TestSupport::waitUntil(
            [&] {
                auto* stack = qobject_cast<NavigationController*>(window->rootViewController());
                screen = stack ? qobject_cast<snmMainViewController*>(stack->topViewController()) : nullptr;
                return screen && ScreenTestSupport::transitionsIdle(*window)
                       && FileRecorderManager::sharedRecoder().currentRecordHasReadings();
            },
            30000);
        // A process's first main screen tidies the record files; in this one test process only
        // the program's first did, so each launch here runs that tidy itself.
        snmMainViewController::reallyRemoveAllFiles();
        return measuring ? screen : nullptr;
    }

    /// Opens the records list with its button and goes back to the meter, which measures again;
    /// answers the rows the list had while it was shown.
    int visitRecords(snmMainViewController& screen)
    {
        QTest::mouseClick(screen.btnRecords(), Qt::LeftButton);
        auto* stack = qobject_cast<NavigationController*>(window->rootViewController());
        EXPECT_TRUE(TestSupport::waitUntil([&] {
            return qobject_cast<snmRecordsViewController*>(stack->topViewController())
                   && ScreenTestSupport::transitionsIdle(*window);
        }));
        EXPECT_FALSE(snmRecorder::sharedInstance().isActive()) << "the list ends the measurement";
        const int rows = records().itemsCount();
        stack->popViewControllerAnimated(false);
        EXPECT_TRUE(TestSupport::waitUntil([&] {
            return stack->topViewController() == &screen && FileRecorderManager::sharedRecoder().currentRecordHasReadings();
        })) << "back on the meter, a new measurement takes readings";
        return rows;
    }

    /// Closes the window as the user does; the application's event loop ends as it does then,
    /// on its last window closing. Answers whether it ended that way.
    bool closeWindowAndQuit()
    {
        bool endedByTheWindow = false;
        QObject context;
        QObject::connect(qApp, &QGuiApplication::lastWindowClosed, &context, [&] { endedByTheWindow = true; });
        QTimer::singleShot(0, &context, [this] { window->close(); });
        QTimer::singleShot(30000, &context, [] { QCoreApplication::quit(); });  // bound only
        QApplication::exec();
        return endedByTheWindow;
    }

    /// The process is gone; the next one starts on the same files.
    void endProcess()
    {
        window.reset();
        ScreenTestSupport::flushDeferredDeletes();
        AppTestSupport::relaunch();
    }

    /// The record files in the documents folder, by record file name.
    static QStringList recordsWithFiles()
    {
        QStringList names;
        for (const QString& file : QDir(FileSystem::documentsDirectory()).entryList(QDir::Files)) {
            const QString owner = RecordFilesCleanup::recordFileNameOf(file);
            if (!owner.isEmpty() && !names.contains(owner))
                names.append(owner);
        }
        return names;
    }

    std::unique_ptr<PulseTestSink> sink;
    std::unique_ptr<Window> window;
};

TEST_F(MeasurementLifecycle, LaunchesClosedByTheWindowAndVisitsToTheRecordsListLeaveNoRecord)
{
    for (int launch = 1; launch <= 3; ++launch) {
        SCOPED_TRACE(launch);
        snmMainViewController* screen = launchUntilARecordHasReadings();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(visitRecords(*screen), 0) << "the measurement the list ended is no record";
        ASSERT_TRUE(closeWindowAndQuit());
        endProcess();
    }
    snmMainViewController* screen = launchUntilARecordHasReadings();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(records().itemsCount(), 0);
    EXPECT_EQ(recordsWithFiles(), QStringList{snmRecorder::sharedInstance().currentRecordName()})
        << "only the measurement running now has files";
}

TEST_F(MeasurementLifecycle, AProcessEndedWithoutClosingLeavesOneRecoveredMeasurement)
{
    ASSERT_NE(launchUntilARecordHasReadings(), nullptr);
    const QString cutOff = snmRecorder::sharedInstance().currentRecordName();
    endProcess();  // killed: the window never closed

    ASSERT_NE(launchUntilARecordHasReadings(), nullptr);
    ASSERT_EQ(records().itemsCount(), 1);
    EXPECT_EQ(records().itemAtIndex(0)->fileName, cutOff);
    EXPECT_TRUE(records().itemAtIndex(0)->recordName.startsWith(QStringLiteral("Recovered measurement, ")))
        << records().itemAtIndex(0)->recordName.toStdString();

    // A row once listed is the user's: closing and launching again keeps it, and only it.
    ASSERT_TRUE(closeWindowAndQuit());
    endProcess();
    ASSERT_NE(launchUntilARecordHasReadings(), nullptr);
    ASSERT_EQ(records().itemsCount(), 1);
    EXPECT_EQ(records().itemAtIndex(0)->fileName, cutOff);
}

}  // namespace
