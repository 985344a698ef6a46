#pragma once
#include <QString>
#include <QtGlobal>

#include <optional>

#include "dosimeter/NoiseInfo.h"

/// Told by the dose store, on the main thread, after each accepted sample and after a forced
/// reset: the OSHA and the NIOSH update, either none when that table's active row did not move
/// (both none after a reset).
class DecibelServiceDelegate {
public:
    virtual ~DecibelServiceDelegate() = default;
    virtual void valuesWereUpdatedWith(const std::optional<UpdateInfo>& osha, const std::optional<UpdateInfo>& niosh) = 0;
    /// Told, before any update of the new day, when the store has started a fresh day (a reset,
    /// or the calendar day changed): every row and the header may have changed.
    virtual void dayWasStarted() {}
};

/// What the dosimeter screens read of the day's dose store. Main thread only: the answers are
/// the state as of the last update reported to the delegates.
class BaseDecibelService {
public:
    virtual ~BaseDecibelService() = default;

    /// The last level filed today, whole dB.
    virtual qint64 currentDBValue() const = 0;
    /// The day's highest level.
    virtual qint64 maxDBDayValue() const = 0;
    /// trunc((max + min) / 2) of the day's levels, a missing minimum counted as 0 (the midpoint
    /// of the range, not a time average).
    virtual qint64 avgDBDayValue() const = 0;
    virtual const NoiseTable& OSHATypeInfo() const = 0;
    virtual const NoiseTable& NIOSHTypeInfo() const = 0;

    /// Why the store restarted today on its own (its stored day could not be read), once: the
    /// first caller gets the text, later callers nothing. Empty when the day was not restarted.
    virtual QString takeDayRestartNotice() { return {}; }

    /// Every live dosimeter screen's presenter listens; held weakly (a QObject delegate drops
    /// out when destroyed, any other must remove itself).
    virtual void addDelegate(DecibelServiceDelegate* delegate) = 0;
    virtual void removeDelegate(DecibelServiceDelegate* delegate) = 0;
};
