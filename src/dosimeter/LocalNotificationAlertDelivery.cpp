/*
 * Adapts noise-alert requests to UserNotificationCenter. Authorization is asked for without
 * waiting, the authorization check becomes a yes or no, and each alert becomes a non-repeating
 * calendar request.
 */
#include "dosimeter/LocalNotificationAlertDelivery.h"

#include "services/RemoteFeatureFlags.h"
#include "platform/notifications/UserNotificationCenter.h"

void LocalNotificationAlertDelivery::requestAuthorization()
{
    // The answer is dropped; callers learn the outcome through isAuthorized().
    UserNotificationCenter::current().requestAuthorization([](bool) {});
}

void LocalNotificationAlertDelivery::isAuthorized(std::function<void(bool authorized)> completion)
{
    UserNotificationCenter::current().getNotificationSettings([completion](NotificationAuthorizationStatus status) {
        // Any status other than Authorized, including one not yet decided, counts as no.
        completion(status == NotificationAuthorizationStatus::Authorized);
    });
}

void LocalNotificationAlertDelivery::addRequest(const NoiseAlertRequest& request,
                                                std::function<void(const QString& error)> completion)
{
    // The fire date is split into local calendar fields because the calendar trigger takes date
    // components rather than an instant; seconds are kept and milliseconds dropped.
    const QDateTime local = request.fireDate.toLocalTime();
    DateComponents when;
    when.year = local.date().year();
    when.month = local.date().month();
    when.day = local.date().day();
    when.hour = local.time().hour();
    when.minute = local.time().minute();
    when.second = local.time().second();
    NotificationRequest notification;
    notification.identifier = request.identifier;
    notification.content.title = request.title;
    notification.content.body = request.body;
    notification.content.playsDefaultSound = true;
    if (RemoteFeatureFlags::localNotificationBadge())
        notification.content.badge = 1;
    // false makes the alert fire once at that moment instead of repeating.
    notification.trigger = NotificationTrigger::calendar(when, false);
    // A null completion is allowed; the error text is passed on as the centre gives it.
    UserNotificationCenter::current().addNotificationRequest(notification, [completion](const QString& error) {
        if (completion)
            completion(error);
    });
}
