/*
 * Turns the noise-alert settings into keyed archive entries and back: encodeWithCoder writes the
 * five fields, and registerArchiveClass installs, under the class name "NoiseTimerInfo", a factory
 * that rebuilds a fresh instance from the same five keys.
 */
#include "dosimeter/NoiseTimerInfo.h"

#include <memory>
#include <mutex>

void NoiseTimerInfo::encodeWithCoder(KeyedEncoder& coder) const
{
    coder.encode(QStringLiteral("waitingSeconds"), waitingSeconds);
    coder.encode(QStringLiteral("maxDBValue"), maxDBValue);
    // The key names differ from the field names here and at "emptyTime", so encoder and decoder
    // must keep using the same strings.
    coder.encode(QStringLiteral("timerActive"), active);
    coder.encode(QStringLiteral("startOverActive"), startOverActive);
    coder.encode(QStringLiteral("emptyTime"), valueForEmptyTime);
}

void NoiseTimerInfo::registerArchiveClass()
{
    static std::once_flag once;
    std::call_once(once, [] {
        ArchiveRegistry::registerClass(QStringLiteral("NoiseTimerInfo"), [](const KeyedDecoder& decoder) {
            auto info = std::make_shared<NoiseTimerInfo>();
            info->waitingSeconds = decoder.decodeInteger(QStringLiteral("waitingSeconds"));
            info->maxDBValue = decoder.decodeInteger(QStringLiteral("maxDBValue"));
            info->active = decoder.decodeBool(QStringLiteral("timerActive"));
            info->startOverActive = decoder.decodeBool(QStringLiteral("startOverActive"));
            info->valueForEmptyTime = decoder.decodeInteger(QStringLiteral("emptyTime"));
            return info;
        });
    });
}
