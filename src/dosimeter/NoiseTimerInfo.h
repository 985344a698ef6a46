#pragma once
#include <QString>
#include <QtGlobal>

#include "platform/foundation/KeyedArchive.h"

/// The noise-alert settings, archived as "NoiseTimerInfo" under the user-defaults key
/// "NotificationInfo" with the keys "waitingSeconds", "maxDBValue", "timerActive",
/// "startOverActive" and "emptyTime". All zero or off when new. A value type.
struct NoiseTimerInfo : public Archivable {
    qint64 waitingSeconds = 0;     ///< time above the level before the alert, seconds
    qint64 maxDBValue = 0;         ///< alert level, whole dB; only levels above it count
    bool active = false;           ///< the alert is on
    bool startOverActive = false;  ///< the start-over switch as last saved
    qint64 valueForEmptyTime = 0;  ///< waiting time used when waitingSeconds is below 1

    static QString userDefaultsKey() { return QStringLiteral("NotificationInfo"); }
    QString archiveClassName() const override { return QStringLiteral("NoiseTimerInfo"); }
    void encodeWithCoder(KeyedEncoder& coder) const override;
    /// Registers the archived class (once; any thread).
    static void registerArchiveClass();
};
