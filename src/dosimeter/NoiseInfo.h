#pragma once
#include <QString>
#include <QtGlobal>

#include <map>
#include <memory>
#include <optional>

#include "dosimeter/RootDecibelService.h"
#include "platform/foundation/KeyedArchive.h"

/// One level row of a dose table: the level it shows, the minutes allowed per day at that level,
/// and the seconds spent in its band today. Archived as "NoiseInfo" with the keys
/// "normalNoise", "activeInfo", "rightSpacing", "currentDbValue", "maxTimeValue", "oldTimeValue"
/// and "spendTimeValue" (whole seconds: the fraction is not kept across a restart), and
/// "excessDoseTimeValue" (whole seconds; 0 for a row stored without it).
/// A value type; the store's worker thread changes its own copies.
struct NoiseInfo : public Archivable {
    static constexpr const char* kArchiveClassName = "NoiseInfo";

    bool normalNoise = false;   ///< the normal row (allowed minutes 0)
    bool active = false;        ///< received the most recent whole second
    double rightSpacing = 0;    ///< progress marker spacing, points
    qint64 dbValue = 0;         ///< level shown for the row, dB
    qint64 maxTimeValue = 0;    ///< allowed minutes per day (0 for the normal row)
    qint64 oldValue = 0;        ///< whole seconds last reported for the row
    float spendTimeValue = 0;   ///< seconds spent in the row's band today
    /// The seconds that time spent above the row's own level adds to the dose on top of the
    /// time itself: only the top row's band reaches above its level
    /// (RootDecibelService::doseSeconds), so every other row keeps 0.
    float excessDoseTimeValue = 0;

    /// The time spent as seconds at the row's own level: what the row adds to the day's dose.
    double doseSeconds() const { return double(spendTimeValue) + double(excessDoseTimeValue); }

    /// Adds `seconds` to the time spent; answers true when the total rounded to whole seconds
    /// (halves away from zero) grew past `oldValue`, which then takes it.
    bool addTimeValue(float seconds);

    QString archiveClassName() const override { return QString::fromLatin1(kArchiveClassName); }
    void encodeWithCoder(KeyedEncoder& coder) const override;
    static NoiseInfo decode(const KeyedDecoder& decoder);
    /// Registers the archived classes of the dose tables (once; any thread).
    static void registerArchiveClasses();
};

/// A dose table: rows by key (the row's level; the normal row's key is the standard's lowest).
using NoiseTable = std::map<qint64, NoiseInfo>;

/// The result of filing one sample into one table: the key of the row that was active before
/// (0 when none was) and the key of the row that received the sample.
struct UpdateInfo {
    qint64 lastActiveValue = 0;
    qint64 currentActiveValue = 0;
    bool operator==(const UpdateInfo&) const = default;
};

/// Archive form of a whole table ("NoiseInfoTable": the keys and the archived rows in the same
/// order).
namespace NoiseTableArchive {
QByteArray archivedData(const NoiseTable& table);
/// The table, or none for missing or unreadable bytes.
std::optional<NoiseTable> unarchive(const QByteArray& data);
}  // namespace NoiseTableArchive
