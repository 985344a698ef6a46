/*
 * Converts one JSON value into text, a number or a switch by switching on its JSON type. Null and
 * undefined fall into each default branch and read "", 0 and false.
 */
#include "platform/cloud/RemoteConfigValue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

QString RemoteConfigValue::stringValue() const
{
    switch (value_.type()) {
    case QJsonValue::String:
        return value_.toString();
    case QJsonValue::Double:
        // Shortest round-trip form: 3.0 gives "3" and 0.1 gives "0.1".
        return QString::number(value_.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::Bool:
        return value_.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
        // Arrays and objects become compact JSON text, e.g. [1, 2] gives "[1,2]".
        return QString::fromUtf8(QJsonDocument(value_.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value_.toObject()).toJson(QJsonDocument::Compact));
    default:
        return {};
    }
}

double RemoteConfigValue::numberValue() const
{
    switch (value_.type()) {
    case QJsonValue::Double:
        return value_.toDouble();
    case QJsonValue::Bool:
        return value_.toBool() ? 1.0 : 0.0;
    case QJsonValue::String:
        // " 2.5 " trims to 2.5; "2.5x" is not a number and gives 0.
        return value_.toString().trimmed().toDouble();  // 0 when the text is no number
    default:
        return 0.0;
    }
}

bool RemoteConfigValue::boolValue() const
{
    switch (value_.type()) {
    case QJsonValue::Bool:
        return value_.toBool();
    case QJsonValue::Double:
        return value_.toDouble() != 0.0;
    case QJsonValue::String: {
        const QString text = value_.toString().trimmed().toLower();
        static const QStringList yes = {QStringLiteral("true"), QStringLiteral("yes"), QStringLiteral("y"),
                                        QStringLiteral("t"), QStringLiteral("on")};
        return yes.contains(text) || text.toDouble() != 0.0;
    }
    default:
        return false;
    }
}
