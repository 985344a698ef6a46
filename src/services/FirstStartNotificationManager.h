#pragma once
#include <QList>
#include <QString>

/// The series of local notifications that shows a new user the main features once notification
/// permission is granted: the spectrum analyser after an hour, the dosimeter after a day, the
/// hearing test after two days and so on, optionally with an article; or the remote list
/// ("local_notifications_json") when the remote switch "addNewPushesAtStartup" is on. A
/// notification of the series is withdrawn once the user has found its feature.
///
/// Delays by position in the list: 1 h, 1, 2, 3, 5, 10, 20, 25 and 30 days; a list of more than
/// nine entries is not scheduled.
///
/// Removal touches only the series' own requests (built-in types in local identifier format, and
/// remote-list requests): other local notifications, such as the hearing-test reminders, stay.
///
/// Any thread (the work runs on the notification centre's thread, the main thread).
class FirstStartNotificationManager {
public:
    FirstStartNotificationManager() = delete;

    static constexpr int kMaximumSeriesLength = 9;

    /// 5, 2, 1, 2, 1, 5, 2; with the remote "localNotificationBlogArticleUrl" set, 7 is
    /// inserted at position 1.
    static QList<int> notificationTypes();
    /// The delay in seconds of each position.
    static QList<double> positionDelays();

    /// Schedules `types` by position (types not in notificationTypes() are skipped); with
    /// `shouldLogEvent` the event "local_notification_scheduled" lists what was scheduled.
    static void addNotificationsWithTypes(const QList<int>& types, bool shouldLogEvent);
    /// The remote list when it is switched on and has usable entries, else the built-in list;
    /// it replaces what is pending of an earlier start of the series, so each position is
    /// pending once however often the series starts.
    static void addFirstStartNotificationsList();

    /// Withdraws the series' notifications of `type` and schedules the rest again: remote-list
    /// notifications each after its own interval from now, built-in ones as a series restarted
    /// from now in the order they were due.
    static void removeNotificationForType(int type);
    /// Type 2; also stores YES under "snm.immediate_dosimeter_notification".
    static void removeDosimeterNotification();
    static void removeSpectrumAnalyzerNotification();  ///< type 5
    static void removeHearingTestNotification();       ///< type 1

    /// The number after "LocalNotificationId_" in `identifier` (its decimal digits up to the next
    /// other character); 0 when the text is not there.
    static int notificationTypeForNotificationId(const QString& identifier);
};
