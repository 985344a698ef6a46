/*
 * Checks one parsed notification entry, a variant map, and builds a RemoteNotificationEntry from
 * it, or gives nothing. Required members are checked for kind first, then the locale and user-info
 * filters apply, and only then are the fields copied.
 */
#include "services/RemoteNotificationEntry.h"

#include "platform/foundation/StoredValue.h"

namespace {

bool isText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString;
}

}  // namespace

std::optional<RemoteNotificationEntry> RemoteNotificationEntry::fromFirebaseDictionary(const QVariant& entry,
                                                                                        const QString& appLocale)
{
    if (entry.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap fields = entry.toMap();
    const QVariant interval = fields.value(QStringLiteral("time_interval"));
    const QVariant type = fields.value(QStringLiteral("notification_type"));
    const QVariant id = fields.value(QStringLiteral("notification_id"));
    const QVariant body = fields.value(QStringLiteral("notification_body"));
    // The interval sign is tested only after isNumber has accepted it. A zero or negative value
    // rejects the entry.
    if (!StoredValue::isNumber(interval) || !StoredValue::isNumber(type) || !isText(id) || !isText(body) || interval.toDouble() <= 0)
        return std::nullopt;

    const QVariant locale = fields.value(QStringLiteral("notification_locale"));
    // A missing or non-text locale does not filter the entry out; it leaves the entry's locale
    // empty.
    if (isText(locale) && locale.toString() != appLocale)
        return std::nullopt;
    const QVariant userInfo = fields.value(QStringLiteral("notification_user_info"));
    // An absent user info is accepted, and its invalid variant converts to an empty map.
    if (userInfo.isValid() && userInfo.typeId() != QMetaType::QVariantMap)
        return std::nullopt;

    RemoteNotificationEntry result;
    result.timeInterval = interval.toDouble();
    // toInt truncates a fractional type number, so 2.7 becomes 2.
    result.notificationType = type.toInt();
    result.notificationId = id.toString();
    result.body = body.toString();
    result.title = fields.value(QStringLiteral("notification_title")).toString();
    result.locale = isText(locale) ? locale.toString() : QString();
    result.userInfo = userInfo.toMap();
    return result;
}
