#pragma once
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

/// One entry of the remote local-notification list ("notifications" of
/// RemoteFeatureFlags::firebaseLocalNotifications()), checked member by member. The local
/// notification models build on it. Any thread.
struct RemoteNotificationEntry {
    double timeInterval = 0;  ///< seconds from scheduling to delivery, above 0
    int notificationType = 0;  ///< router identifier
    QString notificationId;    ///< the remote (analytics) identifier
    QString body;
    QString title;   ///< empty: the localised title of the type
    QString locale;  ///< empty: every localisation
    QVariantMap userInfo;

    /// The entry, or nothing when a required member ("time_interval", "notification_type",
    /// "notification_id", "notification_body") is missing or of the wrong kind (the first two
    /// numbers by StoredValue::isNumber(), the others texts), when
    /// "notification_locale" is a text other than `appLocale`, when the interval is not above 0
    /// (no trigger can be made of it) or when "notification_user_info" is present but no object.
    static std::optional<RemoteNotificationEntry> fromFirebaseDictionary(const QVariant& entry,
                                                                          const QString& appLocale);
};
