#pragma once
#include <QJsonValue>
#include <QString>

/// One value of the remote configuration, readable as text, number or switch whatever JSON type
/// the server sent. A key the configuration lacks reads "", 0 and false. Any thread.
class RemoteConfigValue {
public:
    RemoteConfigValue() = default;
    explicit RemoteConfigValue(QJsonValue value) : value_(std::move(value)) {}

    /// False for a key the active configuration does not hold.
    bool exists() const { return !value_.isUndefined() && !value_.isNull(); }

    /// Strings as they are, numbers in their shortest form, switches "true"/"false", arrays and
    /// objects as compact JSON text.
    QString stringValue() const;
    /// Numbers as they are, text parsed as a decimal number (0 when it is none), switches 1/0.
    double numberValue() const;
    /// Switches as they are, numbers when not 0, text when it is "true", "yes", "y", "t" or "on"
    /// (any case) or a number other than 0.
    bool boolValue() const;

private:
    QJsonValue value_ = QJsonValue(QJsonValue::Undefined);
};
