#pragma once
#include <QString>

#include "platform/foundation/KeyedArchive.h"

/// The stored push switch, archived in the user-defaults store under "snmPushNotificationSettings"
/// (one entry, "pushNotificationEnabled"). Setting the switch stores the object at once.
/// Main thread only.
class snmPushNotificationSettings : public Archivable {
public:
    static QString userDefaultsKey() { return QStringLiteral("snmPushNotificationSettings"); }

    /// The stored object, or a fresh one (switch off) when none can be loaded.
    static snmPushNotificationSettings loadOrCreate();

    snmPushNotificationSettings() = default;
    explicit snmPushNotificationSettings(bool enabled) : pushNotificationEnabled_(enabled) {}

    bool pushNotificationEnabled() const { return pushNotificationEnabled_; }
    void setPushNotificationEnabled(bool enabled);

    QString archiveClassName() const override { return userDefaultsKey(); }
    void encodeWithCoder(KeyedEncoder& coder) const override;

private:
    bool pushNotificationEnabled_ = false;
};
