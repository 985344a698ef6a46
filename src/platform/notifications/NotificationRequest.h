#pragma once
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

#include "platform/notifications/NotificationTrigger.h"

/// A button of a notification beside the click that opens the application: the identifier the
/// response carries when it is chosen, and its label.
struct NotificationAction {
    QString identifier;
    QString title;
    bool operator==(const NotificationAction&) const = default;
};

/// What a local notification shows and carries. User-info values must be JSON values
/// (strings, numbers, booleans, lists and maps of them): they are stored with the request.
/// A plain value; any thread.
struct NotificationContent {
    QString title;
    QString subtitle;
    QString body;
    /// The application's badge number once it is delivered; nothing leaves the badge as it is.
    std::optional<int> badge;
    /// Plays the desktop's message sound with it.
    bool playsDefaultSound = false;
    QVariantMap userInfo;
    /// Groups reminders of one series. Of the series' requests that come due together (after
    /// the application was closed or the machine slept) only the latest is shown, and one more
    /// than a day late is dropped: old reminders all at once help nobody. Empty: no series.
    QString threadIdentifier;
    /// Buttons the desktop shows with the notification, where it shows buttons.
    QList<NotificationAction> actions;

    QJsonObject toJson() const;
    static NotificationContent fromJson(const QJsonObject& object);
};

/// One local notification: an identifier (a later request with the same identifier replaces
/// it), its content and its trigger (none: delivered at once).
struct NotificationRequest {
    QString identifier;
    NotificationContent content;
    std::optional<NotificationTrigger> trigger;

    QJsonObject toJson() const;
    /// The stored request, or nothing when it lacks an identifier or has an unreadable trigger.
    static std::optional<NotificationRequest> fromJson(const QJsonObject& object);
};

/// A delivered notification: its request and when it was delivered.
struct DeliveredNotification {
    NotificationRequest request;
    QDateTime date;
};

/// The user's answer to a delivered notification.
struct NotificationResponse {
    /// The notification was clicked (on a phone: tapped), which opens the application.
    static constexpr auto kDefaultActionIdentifier = "default";
    /// The notification was closed without opening the application.
    static constexpr auto kDismissActionIdentifier = "dismiss";
    /// Otherwise: the identifier of the content's action the user chose.

    DeliveredNotification notification;
    QString actionIdentifier;
};

/// The notification authorisation, coded as the permission flows store and report it.
enum class NotificationAuthorizationStatus {
    NotDetermined = 0,
    Denied = 1,
    Authorized = 2,
    Provisional = 3,
    Ephemeral = 4,
};

/// How a notification that comes due while the application is in front is shown.
enum class NotificationPresentation { None, Banner };
