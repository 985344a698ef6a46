// The hearing test's questions and reminders in the notification centre, on a fixed clock.
#include <gtest/gtest.h>

#include "HearingTestSupport.h"
#include "hearing/HearingTestNotificationManager.h"
#include "hearing/HearingTestsDataManager.h"
#include "platform/cloud/CloudDocumentStore.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "support/TestSupport.h"

using HearingTestSupport::NoUploads;

namespace {

// Each test runs the notification centre on a clock it controls: the centre reads the time from
// now_, so a test moves time by assigning to now_.
class HearingRemindersTest : public testing::Test {
protected:
    void SetUp() override
    {
        UserNotificationCenter::setClockForTesting([this] { return now_; });
        // The shared centre is reached once here, after the clock is set, so it exists with the
        // fixed clock before a test's first manager call.
        UserNotificationCenter::current();
    }
    // An empty function takes the clock back off, so later tests never call a lambda that holds a
    // pointer to this finished fixture.
    void TearDown() override { UserNotificationCenter::setClockForTesting({}); }

    // The centre answers the pending-request query through a callback. Waiting for that answer
    // means earlier adds and removes have settled before the list is read.
    QList<NotificationRequest> settledPending()
    {
        bool answered = false;
        UserNotificationCenter::current().getPendingNotificationRequests([&](const QList<NotificationRequest>&) { answered = true; });
        TestSupport::waitUntil([&] { return answered; });
        return UserNotificationCenter::current().pendingNotificationRequests();
    }
    // This returns the first pending request with that identifier, or nullopt when none matches.
    std::optional<NotificationRequest> pending(const QString& identifier)
    {
        for (const NotificationRequest& request : settledPending())
            if (request.identifier == identifier)
                return request;
        return std::nullopt;
    }

    // Both the minute and the second are non-zero, so a fire date shows which parts of now_ carry
    // over.
    QDateTime now_{QDate(2026, 3, 10), QTime(8, 15, 30)};
};

}  // namespace

// From 10 March 08:15:30 the question fires on 13 March at 13:15:30. The day moves on by three,
// the hour becomes 13, and the minute and second of now are kept. It is a one-shot calendar
// trigger.
TEST_F(HearingRemindersTest, QuestionComesThreeDaysLaterAtOnePmWithTheMinuteAndSecondOfNow)
{
    HearingTestNotificationManager::addQuestionNotificationsIfNeeded();
    const auto question = pending(QString::fromLatin1(HearingTestNotificationManager::k3DaysQuestion));
    ASSERT_TRUE(question);
    ASSERT_TRUE(question->trigger);
    EXPECT_EQ(question->trigger->kind(), NotificationTrigger::Kind::Calendar);
    EXPECT_FALSE(question->trigger->repeats());
    EXPECT_EQ(question->trigger->scheduledFireDate(), QDateTime(QDate(2026, 3, 13), QTime(13, 15, 30)));
    EXPECT_EQ(question->content.userInfo, (QVariantMap{{"kRouterIdUserInfoKey", 8}}));
    EXPECT_TRUE(question->content.playsDefaultSound);

    // A later call pushes it back to three days after the later moment.
    now_ = now_.addDays(1);
    // Calling again a day later, on 11 March, moves the same identifier to 14 March 13:15:30.
    HearingTestNotificationManager::addQuestionNotificationsIfNeeded();
    EXPECT_EQ(pending(QString::fromLatin1(HearingTestNotificationManager::k3DaysQuestion))->trigger->scheduledFireDate(),
              QDateTime(QDate(2026, 3, 14), QTime(13, 15, 30)));
}

TEST_F(HearingRemindersTest, NoQuestionIsLeftOnceAResultIsStored)
{
    HearingTestNotificationManager::add3DaysLocalNotification();
    HearingTestNotificationManager::add14DaysLocalNotification();
    HearingTestNotificationManager::add30DaysLocalNotification();
    // All three questions are pending before any result exists.
    ASSERT_EQ(settledPending().size(), 3);
    // The document store is swapped out before addItem, so storing a result makes no upload.
    CloudDocumentStore::setSharedForTesting(std::make_shared<NoUploads>());
    HearingTestsDataManager::sharedInstance().addItem(HearingTestSupport::resultWithGains(-40, -40));
    HearingTestNotificationManager::addQuestionNotificationsIfNeeded();
    EXPECT_TRUE(settledPending().isEmpty());
    // addItem's background work is finished here, before the next test.
    HearingTestSupport::finishBackgroundWork();
}

// The two calls come an hour apart, yet one request remains. Its fire date is 30 days after the
// second call: 2592000 s is 30 × 86400, so 09:15:30 becomes 9 April 09:15:30.
TEST_F(HearingRemindersTest, MonthReminderRepeatsEveryThirtyDaysFromTheLatestCall)
{
    HearingTestNotificationManager::addHearingTestMonthReminderLocalNotification();
    now_ = now_.addSecs(3600);
    HearingTestNotificationManager::addHearingTestMonthReminderLocalNotification();
    const QList<NotificationRequest> all = settledPending();
    ASSERT_EQ(all.size(), 1);
    const NotificationRequest& reminder = all.first();
    EXPECT_EQ(reminder.identifier, QString::fromLatin1(HearingTestNotificationManager::kOneMonthReminder));
    EXPECT_EQ(reminder.trigger->kind(), NotificationTrigger::Kind::TimeInterval);
    EXPECT_TRUE(reminder.trigger->repeats());
    EXPECT_EQ(reminder.trigger->timeInterval(), 2592000.0);
    EXPECT_EQ(reminder.trigger->scheduledFireDate(), now_.addSecs(2592000));
    EXPECT_EQ(reminder.content.userInfo.value("kRouterIdUserInfoKey").toInt(), 8);
}

TEST_F(HearingRemindersTest, RemovingAllLeavesTheTwoToSixMonthReminders)
{
    HearingTestNotificationManager::addHearingTestYearReminderLocalNotification();
    HearingTestNotificationManager::add14DaysLocalNotification();
    // Only time-interval triggers are collected, so the 14-day question is left out of this list.
    QList<double> intervals;
    for (const NotificationRequest& request : settledPending())
        if (request.trigger->kind() == NotificationTrigger::Kind::TimeInterval)
            intervals.append(request.trigger->timeInterval());
    // The six intervals are 30, 60, 90, 120, 150 and 180 days in seconds (for example 5184000 = 60
    // × 86400). They are listed in the order the centre reports them.
    EXPECT_EQ(intervals, (QList<double>{2592000, 5184000, 7776000, 10368000, 12960000, 15552000}));

    HearingTestNotificationManager::removeAllNotifications();
    QStringList left;
    for (const NotificationRequest& request : settledPending())
        left.append(request.identifier);
    // The one-month reminder and the 14-day question are gone. The two- to six-month reminders
    // remain, in order.
    EXPECT_EQ(left, (QStringList{"kHearingTestTwoMonthReminderNotification", "kHearingTestThreeMonthReminderNotification",
                                 "kHearingTestFourMonthReminderNotification", "kHearingTestFiveMonthReminderNotification",
                                 "kHearingTestSixMonthReminderNotification"}));
}
