#pragma once
#include <QString>
#include <QVariantMap>

#include "services/LocalNotificationModel.h"

/// Schedules local notifications with the notification centre (UserNotificationCenter): every
/// local notification of the application goes through here. A pending request with the same
/// identifier is replaced. A request the centre refuses is logged as
/// "Something went wrong: <reason>".
///
/// Any thread, once the centre exists (start-up makes it on the main thread).
class snmNotificationManager {
public:
    snmNotificationManager() = delete;

    /// Schedules `model` under its identifier, with its content and trigger.
    static void addLocalNotification(const LocalNotificationModel& model);
    /// Content by the model's rule (title, body, default sound, badge 1 when the remote flag
    /// "localNotificationBadge" is on, `userInfo`), scheduled under `identifier`.
    static void addLocalNotificationWithIdentifier(const QString& identifier, const QString& title, const QString& body,
                                                   const NotificationTrigger& trigger, const QVariantMap& userInfo);
    static void addLocalNotificationWithIdentifier(const QString& identifier, const NotificationContent& content,
                                                   const NotificationTrigger& trigger);
    /// The content rule shared by the two operations above.
    static NotificationContent contentWith(const QString& title, const QString& body, const QVariantMap& userInfo);
};
