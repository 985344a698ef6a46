// The noise alert: time above the alert level counted while the application is out of sight,
// the notification it posts, the stop and optional restart of measuring, and its texts.
#include <gtest/gtest.h>

#include "DosimeterTestSupport.h"
#include "dosimeter/NotificationService.h"
#include "platform/application/Application.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/UserDefaults.h"

using namespace DosimeterTest;

namespace {

// Each test starts with the recording delivery registered and the application in the background,
// which is where samples count towards the alert. The destructor moves the application to
// Inactive, so the next test does not inherit the Background state.
class NoiseAlert : public testing::Test {
protected:
    NoiseAlert()
    {
        // Registered before the state change, so any request the service makes from here on
        // reaches the recording delivery.
        NoiseAlertDelivery::setRegistered(delivery);
        Application::shared().transitionTo(ApplicationState::Background);
    }
    ~NoiseAlert() override { Application::shared().transitionTo(ApplicationState::Inactive); }

    // Stores the alert's settings: `waitingSeconds` is the time above the level needed before
    // alerting, `level` the level a sample must exceed, and `active` switches the alert on or off.
    void storeSettings(qint64 waitingSeconds, qint64 level, bool active = true)
    {
        NoiseTimerInfo info;
        info.waitingSeconds = waitingSeconds;
        info.maxDBValue = level;
        info.active = active;
        service.storeInfo(info);
    }
    // Each sample stands for 0.5 s, so `samples` samples add up to half that many seconds; for
    // example, 1200 samples make 600.0 s.
    void feed(int samples, int level)
    {
        for (int i = 0; i < samples; ++i)
            service.storeDBValue(level, 0.5f);
    }
    /// Lets the queued answers of the notification layer run.
    bool waitForRequests(int count)
    {
        // Waits for both a request and a stop, because the service stops measuring once each
        // request has been answered, also after a rejected one.
        return TestSupport::waitUntil([&] { return delivery->requests.size() >= count && measuring.stops >= count; });
    }
    /// Waits past the moment a start-over restart would come.
    void waitPastRestart()
    {
        bool passed = false;
        // Waits 300 ms past the service's start-over delay, so a restart that was going to happen
        // would already have been counted.
        MainQueue::after(NotificationService::kStartOverDelayMs + 300, [&] { passed = true; });
        ASSERT_TRUE(TestSupport::waitUntil([&] { return passed; }));
    }

    // Members are built in declaration order: the fake clock is installed before the service
    // exists, and `measuring` exists before the service takes its address.
    FakeClock clock;
    std::shared_ptr<RecordingDelivery> delivery = std::make_shared<RecordingDelivery>();
    RecordingMeasuring measuring;
    NotificationService service{&measuring};
};

}  // namespace

TEST_F(NoiseAlert, TenMinutesAboveTheLevelPostTheAlertOnTheTwelveHundredAndFirstHalfSecond)
{
    storeSettings(600, 85);
    // 1200 × 0.5 s = 600.0 s, which equals the waiting time but is not above it, so no alert yet.
    feed(1200, 90);  // 600.0 s is not above 600
    feed(3, 85);     // at the level: does not count, and does not reset the count either
    // Runs the queued events, so the empty list below does not depend on timing.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(delivery->requests.isEmpty());
    EXPECT_FLOAT_EQ(service.storedTime(), 600.0f);

    // The 1201st half-second brings the count to 600.5 s, above 600, which posts the alert.
    feed(1, 90);
    ASSERT_TRUE(waitForRequests(1));
    const NoiseAlertRequest& request = delivery->requests.first();
    EXPECT_EQ(request.identifier, QStringLiteral("NoiseTimerLocalNotification"));
    EXPECT_EQ(request.title, QStringLiteral("Noise alert"));
    EXPECT_EQ(request.body, QStringLiteral(">85dB - 10min"));
    // The alert is scheduled one second after the moment of crossing, as read from the fake clock.
    EXPECT_EQ(request.fireDate, clock.now.addSecs(1));
    EXPECT_EQ(measuring.stops, 1);
    // The count goes back to zero once the alert is posted.
    EXPECT_FLOAT_EQ(service.storedTime(), 0.0f);

    waitPastRestart();
    EXPECT_EQ(measuring.starts, 0) << "no start-over without \"YES\"";
    // Ten more samples make only 5 s after the reset, far below 600 s, so no second alert follows.
    feed(10, 90);
    EXPECT_EQ(delivery->requests.size(), 1);
}

TEST_F(NoiseAlert, StartOverRestartsMeasuringAndCountsAFullWaitAgain)
{
    // Setting "YES" under this key turns on the restart of measuring after an alert.
    UserDefaults::standard().setString(QStringLiteral("YES"), QStringLiteral("START_OVER_BACKGROUND_KEY"));
    storeSettings(60, 80);
    // 121 × 0.5 s = 60.5 s, above the 60 s wait, so the alert is posted.
    feed(121, 81);
    ASSERT_TRUE(waitForRequests(1));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return measuring.starts == 1; }));
    // After the restart, 120 samples reach exactly 60.0 s, not above the wait; the single sample
    // after them brings the count to 60.5 s and the second alert.
    feed(120, 81);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(delivery->requests.size(), 1);
    feed(1, 81);
    ASSERT_TRUE(waitForRequests(2));
}

TEST_F(NoiseAlert, WithoutAWaitingTimeTheFirstSampleAboveTheLevelAlerts)
{
    storeSettings(0, 80);
    // With a zero wait a sample still has to exceed the level: five samples at 80 dB against an 80
    // dB level post nothing.
    feed(5, 80);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(delivery->requests.isEmpty());
    feed(1, 81);
    ASSERT_TRUE(waitForRequests(1));
    // With no waiting time the body names only the level.
    EXPECT_EQ(delivery->requests.first().body, QStringLiteral(">80dB"));
}

TEST_F(NoiseAlert, BecomingActiveAgainStartsTheCountFromZero)
{
    storeSettings(600, 85);
    feed(1000, 90);
    // Becoming active drops the 500 s already counted. The 1000 later samples make only 500 s
    // again, under 600, so no alert shows the old count was not kept.
    Application::shared().transitionTo(ApplicationState::Active);
    EXPECT_FLOAT_EQ(service.storedTime(), 0.0f);
    Application::shared().transitionTo(ApplicationState::Background);
    feed(1000, 90);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(delivery->requests.isEmpty());
}

TEST_F(NoiseAlert, WithoutPermissionNothingIsPostedAndThePeriodStaysHandled)
{
    // Without permission the service posts nothing and does not stop measuring, but it still marks
    // the period as handled, so later samples do not try again.
    delivery->authorized = false;
    storeSettings(0, 80);
    feed(1, 90);
    QCoreApplication::sendPostedEvents();
    feed(5, 90);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(delivery->requests.isEmpty());
    EXPECT_TRUE(service.sentNotificationBefore());
    EXPECT_EQ(measuring.stops, 0);
}

TEST_F(NoiseAlert, ARejectedRequestIsLoggedAndMeasuringStopsAsAfterAnAlert)
{
    // A non-empty error string makes the delivery report the request as rejected; measuring still
    // stops, as it does after an accepted alert.
    delivery->error = QStringLiteral("no notification server");
    storeSettings(0, 80);
    feed(1, 90);
    ASSERT_TRUE(waitForRequests(1));
    EXPECT_EQ(measuring.stops, 1);
}

TEST_F(NoiseAlert, AnAlertThatIsOffOrUnsetIgnoresEverySample)
{
    // No settings have been stored yet, so even 120 dB samples are ignored; they are ignored again
    // once an alert switched off is stored.
    feed(10, 120);
    storeSettings(0, 80, false);
    feed(10, 120);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(delivery->requests.isEmpty());
    EXPECT_FLOAT_EQ(service.storedTime(), 0.0f);
}

TEST(NoiseAlertTexts, BodiesNameTheLevelAndTheWaitingTime)
{
    struct Case {
        qint64 waiting;
        QString body;
    };
    // Worked cases: 5400 s gives 1h:30min, and 3600 s keeps a zero minute count as 1h:0min. 59 s
    // drops the seconds and gives 0min, and 0 s leaves out the time part altogether.
    const Case cases[] = {{5400, QStringLiteral(">85dB - 1h:30min")}, {600, QStringLiteral(">85dB - 10min")},
                          {0, QStringLiteral(">85dB")}, {3600, QStringLiteral(">85dB - 1h:0min")}, {59, QStringLiteral(">85dB - 0min")}};
    for (const Case& c : cases) {
        NoiseTimerInfo info;
        info.maxDBValue = 85;
        info.waitingSeconds = c.waiting;
        EXPECT_EQ(NotificationService::notificationBody(info), c.body);
    }
}
