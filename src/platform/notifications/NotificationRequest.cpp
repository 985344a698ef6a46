/*
 * Converts notification contents and requests to and from the JSON objects kept in the stored
 * state. Optional parts (badge, series, buttons, trigger) are written only when present and read
 * back as absent when missing. So a request survives a round trip unchanged. Reading is lenient
 * about content and strict only about the request's identifier and a present trigger.
 */
#include "platform/notifications/NotificationRequest.h"

#include <QJsonArray>

QJsonObject NotificationContent::toJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("title"), title);
    object.insert(QStringLiteral("subtitle"), subtitle);
    object.insert(QStringLiteral("body"), body);
    // An unset badge writes no key, so fromJson reads it back as unset rather than as 0.
    if (badge)
        object.insert(QStringLiteral("badge"), *badge);
    object.insert(QStringLiteral("sound"), playsDefaultSound);
    object.insert(QStringLiteral("userInfo"), QJsonObject::fromVariantMap(userInfo));
    // An empty series writes no key; a missing key reads back as an empty string, so the round
    // trip holds.
    if (!threadIdentifier.isEmpty())
        object.insert(QStringLiteral("threadIdentifier"), threadIdentifier);
    // With no buttons the key is left out; fromJson then iterates an empty array.
    if (!actions.isEmpty()) {
        QJsonArray buttons;
        for (const NotificationAction& action : actions)
            buttons.append(QJsonObject{{QStringLiteral("identifier"), action.identifier}, {QStringLiteral("title"), action.title}});
        object.insert(QStringLiteral("actions"), buttons);
    }
    return object;
}

NotificationContent NotificationContent::fromJson(const QJsonObject& object)
{
    NotificationContent content;
    content.title = object.value(QStringLiteral("title")).toString();
    content.subtitle = object.value(QStringLiteral("subtitle")).toString();
    content.body = object.value(QStringLiteral("body")).toString();
    // Only a JSON number counts as a badge; any other value leaves the badge unset.
    if (object.value(QStringLiteral("badge")).isDouble())
        content.badge = object.value(QStringLiteral("badge")).toInt();
    // A missing or non-boolean "sound" reads as false.
    content.playsDefaultSound = object.value(QStringLiteral("sound")).toBool();
    content.userInfo = object.value(QStringLiteral("userInfo")).toObject().toVariantMap();
    content.threadIdentifier = object.value(QStringLiteral("threadIdentifier")).toString();
    // A missing or non-array "actions" gives an empty array, so no buttons; buttons with an empty
    // identifier are skipped.
    for (const QJsonValue& button : object.value(QStringLiteral("actions")).toArray()) {
        const NotificationAction action{button[QStringLiteral("identifier")].toString(), button[QStringLiteral("title")].toString()};
        if (!action.identifier.isEmpty())
            content.actions.append(action);
    }
    return content;
}

QJsonObject NotificationRequest::toJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("identifier"), identifier);
    object.insert(QStringLiteral("content"), content.toJson());
    if (trigger)
        object.insert(QStringLiteral("trigger"), trigger->toJson());
    return object;
}

std::optional<NotificationRequest> NotificationRequest::fromJson(const QJsonObject& object)
{
    NotificationRequest request;
    request.identifier = object.value(QStringLiteral("identifier")).toString();
    // Without an identifier the request cannot be replaced or removed later, so it is refused.
    if (request.identifier.isEmpty())
        return std::nullopt;
    request.content = NotificationContent::fromJson(object.value(QStringLiteral("content")).toObject());
    // A missing trigger means immediate delivery, but a present and unreadable one rejects the
    // whole request. It never silently becomes an immediate notification.
    if (object.contains(QStringLiteral("trigger"))) {
        request.trigger = NotificationTrigger::fromJson(object.value(QStringLiteral("trigger")).toObject());
        if (!request.trigger)
            return std::nullopt;
    }
    return request;
}
