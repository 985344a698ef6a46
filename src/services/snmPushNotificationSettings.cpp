/*
 * Persists one switch, whether push notifications are enabled, as a keyed archive object in user
 * defaults. The decoder for its key is registered before the first load, so the stored object can
 * be rebuilt. Every change is saved immediately.
 */
#include "services/snmPushNotificationSettings.h"

#include <mutex>

#include "services/UserDefaultStored.h"

namespace {

const QString kEnabledKey = QStringLiteral("pushNotificationEnabled");

void registerArchiveClass()
{
    static std::once_flag once;
    // std::call_once runs the registration exactly once, even when several callers arrive
    // together.
    std::call_once(once, [] {
        ArchiveRegistry::registerClass(snmPushNotificationSettings::userDefaultsKey(), [](const KeyedDecoder& decoder) {
            // A missing or non-boolean stored value decodes as false through toBool().
            return std::make_shared<snmPushNotificationSettings>(decoder.decode(kEnabledKey).toBool());
        });
    });
}

}  // namespace

snmPushNotificationSettings snmPushNotificationSettings::loadOrCreate()
{
    registerArchiveClass();
    const auto stored = loadCustomObject<snmPushNotificationSettings>();
    // With nothing stored, a default-constructed settings object is returned.
    return stored ? *stored : snmPushNotificationSettings();
}

void snmPushNotificationSettings::setPushNotificationEnabled(bool enabled)
{
    pushNotificationEnabled_ = enabled;
    saveCustomObject(*this);
}

void snmPushNotificationSettings::encodeWithCoder(KeyedEncoder& coder) const
{
    coder.encode(kEnabledKey, pushNotificationEnabled_);
}
