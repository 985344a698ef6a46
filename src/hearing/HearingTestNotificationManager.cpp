/*
 * Schedules and removes the hearing test's local notifications by identifier. Questions use a
 * calendar trigger built from a date some days ahead. Reminders use a repeating interval of 30
 * days times their month count. Every notification gets a localized title and body, the user info
 * that routes a click to the hearing test, and an event-trace entry named by its identifier. The
 * public methods that add reminders first clear the one-month reminder and the questions.
 */
#include "hearing/HearingTestNotificationManager.h"

#include "services/RouterIdentifier.h"
#include "services/snmEventTracer.h"
#include "services/snmNotificationManager.h"
#include "hearing/HearingTestsDataManager.h"
#include "platform/foundation/Localization.h"
#include "platform/notifications/UserNotificationCenter.h"

namespace {

// Seconds in a day; all offsets are multiples of it, e.g. three days = 259200 s and one month = 30
// days = 2592000 s.
constexpr qint64 kHearingReminderDay = 86400;
constexpr int kHearingQuestionHour = 13;

struct HearingMonthReminder {
    const char* identifier;
    int months;
};

// Only the first entry shares an identifier with a remove method (kOneMonthReminder); the other
// identifiers are named nowhere else here.
constexpr HearingMonthReminder kHearingMonthReminders[] = {
    {HearingTestNotificationManager::kOneMonthReminder, 1},
    {"kHearingTestTwoMonthReminderNotification", 2},
    {"kHearingTestThreeMonthReminderNotification", 3},
    {"kHearingTestFourMonthReminderNotification", 4},
    {"kHearingTestFiveMonthReminderNotification", 5},
    {"kHearingTestSixMonthReminderNotification", 6},
};

QVariantMap hearingReminderUserInfo()
{
    return {{QString::fromLatin1(RouterIdentifier::kRouterIdUserInfoKey), RouterIdentifier::hearingTestReminder}};
}

void scheduleHearingNotification(const char* identifier, const char* titleKey, const char* bodyKey,
                                 const NotificationTrigger& trigger)
{
    snmNotificationManager::addLocalNotificationWithIdentifier(
        QString::fromLatin1(identifier), Localization::localizedString(QString::fromLatin1(titleKey)),
        Localization::localizedString(QString::fromLatin1(bodyKey)), trigger, hearingReminderUserInfo());
    snmEventTracer::addEvent(QString::fromLatin1(identifier));
}

/// A question at 13:mm:ss (minute and second of now) on the day `days` from now. The year is
/// among the fields, so it fires once even when marked repeating.
void scheduleHearingQuestion(const char* identifier, int days, bool repeats)
{
    // days times a qint64 day stays 64-bit. Only the minute and second of the shifted time are
    // kept: at 09:41:05, the three-day question fires at 13:41:05 three days later.
    const QDateTime target = UserNotificationCenter::now().addSecs(days * kHearingReminderDay);
    DateComponents components;
    components.year = target.date().year();
    components.month = target.date().month();
    components.day = target.date().day();
    components.hour = kHearingQuestionHour;
    components.minute = target.time().minute();
    components.second = target.time().second();
    scheduleHearingNotification(identifier, "hearingTestNotificationTitle", "hearingTestNotificationBody",
                                NotificationTrigger::calendar(components, repeats));
}

void scheduleHearingMonthReminder(const HearingMonthReminder& reminder)
{
    scheduleHearingNotification(reminder.identifier, "hearingTestOneMonthNotificationTitle",
                                "hearingTestOneMonthNotificationBody",
                                NotificationTrigger::timeInterval(double(reminder.months * 30 * kHearingReminderDay), true));
}

void removeHearingNotifications(const QStringList& identifiers)
{
    UserNotificationCenter::current().removePendingNotificationRequests(identifiers);
}

}  // namespace

void HearingTestNotificationManager::addQuestionNotificationsIfNeeded()
{
    // Clearing first leaves at most the one three-day question pending; once results are stored,
    // none is scheduled.
    removeAllQuestionNotifications();
    if (!HearingTestsDataManager::hasData())
        add3DaysLocalNotification();
}

void HearingTestNotificationManager::removeAllQuestionNotifications()
{
    removeHearingNotifications({QString::fromLatin1(k3DaysQuestion), QString::fromLatin1(k14DaysQuestion),
                                QString::fromLatin1(k30DaysQuestion)});
}

void HearingTestNotificationManager::removeAllNotifications()
{
    removeHearingNotifications({QString::fromLatin1(kOneMonthReminder), QString::fromLatin1(k3DaysQuestion),
                                QString::fromLatin1(k14DaysQuestion), QString::fromLatin1(k30DaysQuestion)});
}

void HearingTestNotificationManager::removeReminderNotification()
{
    removeHearingNotifications({QString::fromLatin1(kOneMonthReminder)});
}

void HearingTestNotificationManager::addHearingTestMonthReminderLocalNotification()
{
    removeAllNotifications();
    // Entry 0 is the one-month reminder, repeating every 30 days.
    scheduleHearingMonthReminder(kHearingMonthReminders[0]);
    snmEventTracer::addEvent(QStringLiteral("30 days notification scheduled"));
}

void HearingTestNotificationManager::add3DaysLocalNotification()
{
    scheduleHearingQuestion(k3DaysQuestion, 3, false);
    snmEventTracer::addEvent(QStringLiteral("3 days notification scheduled"));
}

void HearingTestNotificationManager::add14DaysLocalNotification()
{
    scheduleHearingQuestion(k14DaysQuestion, 14, true);
}

void HearingTestNotificationManager::add30DaysLocalNotification()
{
    scheduleHearingQuestion(k30DaysQuestion, 30, true);
}

void HearingTestNotificationManager::addHearingTestYearReminderLocalNotification()
{
    removeAllNotifications();
    // Schedules all six entries, from 30 to 180 days, each repeating at its own interval.
    for (const HearingMonthReminder& reminder : kHearingMonthReminders)
        scheduleHearingMonthReminder(reminder);
    snmEventTracer::addEvent(QStringLiteral("365 days notification scheduled"));
}
