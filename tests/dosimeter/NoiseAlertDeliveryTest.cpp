// The noise alert's delivery through the application's local-notification centre: the request
// it schedules is pending there with the alert's texts and fire time.
#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "dosimeter/LocalNotificationAlertDelivery.h"
#include "platform/notifications/UserNotificationCenter.h"

// Checks that the scheduled request is pending in the application's notification centre. The
// request must carry the same identifier, title and body, the default sound, and a non-repeating
// trigger. The trigger's local day, hour, minute and second must equal the fire time converted to
// local time; month and year are not compared. The completion must report an empty error.
TEST(NoiseAlertDelivery, SchedulesTheAlertAsAOneTimePendingNotificationAtItsFireTime)
{
    // The fire time comes from the wall clock rather than a fake clock, because the pending
    // trigger is compared field by field with this same value below.
    const QDateTime fireDate = QDateTime::currentDateTime().addSecs(3600);
    LocalNotificationAlertDelivery delivery;
    // A value no answer of the delivery can equal: the wait below ends only once the completion
    // has run, and an empty string then means the centre accepted the request.
    QString error = QStringLiteral("not answered");
    delivery.addRequest({QStringLiteral("NoiseTimerLocalNotification"), QStringLiteral("Noise alert"),
                         QStringLiteral(">85dB - 10min"), fireDate},
                        [&](const QString& e) { error = e; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return error != QStringLiteral("not answered"); }));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();

    const QList<NotificationRequest> pending = UserNotificationCenter::current().pendingNotificationRequests();
    // Exactly one pending request, so a second scheduling of the alert under any identifier also
    // fails the test.
    ASSERT_EQ(pending.size(), 1);
    const NotificationRequest& request = pending.first();
    EXPECT_EQ(request.identifier, QStringLiteral("NoiseTimerLocalNotification"));
    EXPECT_EQ(request.content.title, QStringLiteral("Noise alert"));
    EXPECT_EQ(request.content.body, QStringLiteral(">85dB - 10min"));
    EXPECT_TRUE(request.content.playsDefaultSound);
    ASSERT_TRUE(request.trigger.has_value());
    EXPECT_FALSE(request.trigger->repeats());
    const DateComponents when = request.trigger->dateComponents();
    // The trigger keeps calendar components in local time, so the fire time is converted before
    // its fields are compared.
    const QDateTime local = fireDate.toLocalTime();
    EXPECT_EQ(when.day, local.date().day());
    EXPECT_EQ(when.hour, local.time().hour());
    EXPECT_EQ(when.minute, local.time().minute());
    EXPECT_EQ(when.second, local.time().second());
}
