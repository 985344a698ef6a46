#pragma once
#include <QString>

/// The hearing test's local notifications, through snmNotificationManager: a question three
/// days after the latest main-screen load or test introduction while no test is stored (also a
/// 14- and 30-day variant), and reminders every 30 days after a finished test (also a one- to
/// six-month set). Each carries {"kRouterIdUserInfoKey": 8} so that a click opens the hearing
/// test. The notification centre keeps the pending requests by identifier; this class keeps no
/// state. Main thread only.
class HearingTestNotificationManager {
public:
    static constexpr auto k3DaysQuestion = "kHearingTest3DaysQuestionNotification";
    static constexpr auto k14DaysQuestion = "kHearingTest14DaysQuestionNotification";
    static constexpr auto k30DaysQuestion = "kHearingTest30DaysQuestionNotification";
    static constexpr auto kOneMonthReminder = "kHearingTestOneMonthReminderNotification";

    HearingTestNotificationManager() = delete;

    /// Removes the questions, then schedules the three-day question when no result is stored.
    static void addQuestionNotificationsIfNeeded();
    /// Removes the 3-, 14- and 30-day questions.
    static void removeAllQuestionNotifications();
    /// Removes the one-month reminder and the questions (not the two- to six-month reminders).
    static void removeAllNotifications();
    static void removeReminderNotification();
    /// removeAllNotifications(), then the one-month reminder (every 30 days from now).
    static void addHearingTestMonthReminderLocalNotification();
    /// Questions at 13:00 (minute and second of now) of the day 3, 14 or 30 days from now.
    static void add3DaysLocalNotification();
    static void add14DaysLocalNotification();
    static void add30DaysLocalNotification();
    /// removeAllNotifications(), then the one- to six-month reminders.
    static void addHearingTestYearReminderLocalNotification();
};
