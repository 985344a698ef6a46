/*
 * Builds notification content and hands each request to the notification centre, whose completion
 * callback reports errors. Both convenience entries end in the three-argument overload, which
 * makes the request. The title-and-body overload builds its content with contentWith().
 */
#include "services/snmNotificationManager.h"

#include <QLoggingCategory>

#include "services/RemoteFeatureFlags.h"
#include "platform/notifications/UserNotificationCenter.h"

Q_LOGGING_CATEGORY(lcNotificationManager, "sonarium.notifications.manager")

void snmNotificationManager::addLocalNotification(const LocalNotificationModel& model)
{
    // The model supplies all three parts of the request.
    addLocalNotificationWithIdentifier(model.identifier(), model.notificationContent(), model.notificationTrigger());
}

void snmNotificationManager::addLocalNotificationWithIdentifier(const QString& identifier, const QString& title,
                                                               const QString& body, const NotificationTrigger& trigger,
                                                               const QVariantMap& userInfo)
{
    addLocalNotificationWithIdentifier(identifier, contentWith(title, body, userInfo), trigger);
}

void snmNotificationManager::addLocalNotificationWithIdentifier(const QString& identifier, const NotificationContent& content,
                                                               const NotificationTrigger& trigger)
{
    NotificationRequest request{identifier, content, trigger};
    // A trigger taken from the pending list counts again from the moment it is added.
    request.trigger->setScheduledFireDate({});
    UserNotificationCenter::current().addNotificationRequest(request, [](const QString& error) {
        // An empty error text means the centre accepted the request, so only a non-empty one is
        // logged.
        if (!error.isEmpty())
            qCWarning(lcNotificationManager).noquote() << "Something went wrong:" << error;
    });
}

NotificationContent snmNotificationManager::contentWith(const QString& title, const QString& body, const QVariantMap& userInfo)
{
    NotificationContent content;
    content.title = title;
    content.body = body;
    // Without the flag the badge stays at the content's default value.
    if (RemoteFeatureFlags::localNotificationBadge())
        content.badge = 1;
    // The default sound is enabled for every notification built here.
    content.playsDefaultSound = true;
    content.userInfo = userInfo;
    return content;
}
