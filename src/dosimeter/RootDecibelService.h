#pragma once
#include <QtGlobal>

#include <array>

/// The two daily-exposure standards the dosimeter files levels into.
enum class NoiseStandard { OSHA = 0, NIOSH = 1 };

/// The dose tables: for each standard seven level rows, index-aligned with the minutes a person
/// may spend at that level per day and the spacing of the row's progress marker. Row 0 of each
/// standard, with 0 allowed minutes, is its normal (safe) row. Constant data; any thread.
class RootDecibelService {
public:
    static constexpr int kRowCount = 7;

    /// Row levels, dB: 85 90 95 100 105 110 115.
    static constexpr std::array<qint64, kRowCount> OSHATypes = {85, 90, 95, 100, 105, 110, 115};
    /// Row levels, dB: 80 85 88 91 94 97 100.
    static constexpr std::array<qint64, kRowCount> NIOSHTypes = {80, 85, 88, 91, 94, 97, 100};
    /// Allowed minutes per day: 0 480 240 120 60 30 15.
    static constexpr std::array<qint64, kRowCount> timeIntervals = {0, 480, 240, 120, 60, 30, 15};
    /// Row marker spacing, points: 0 35 35 40 45 50 55.
    static constexpr std::array<double, kRowCount> blackProgressIntervals = {0, 35, 35, 40, 45, 50, 55};

    /// The row levels of `standard`.
    static const std::array<qint64, kRowCount>& typesOf(NoiseStandard standard)
    {
        return standard == NoiseStandard::OSHA ? OSHATypes : NIOSHTypes;
    }
    /// The level the normal row shows (its key is the first level): 90 for OSHA, 85 for NIOSH.
    static qint64 normalRowDisplayLevel(NoiseStandard standard) { return standard == NoiseStandard::OSHA ? 90 : 85; }
    /// The key of the normal row: 85 for OSHA, 80 for NIOSH.
    static qint64 normalRowKey(NoiseStandard standard) { return typesOf(standard)[0]; }

    /// The key of the row whose band holds `level` (whole dB):
    /// OSHA  ..87 -> 85, 88-92 -> 90, 93-97 -> 95, 98-102 -> 100, 103-107 -> 105, 108-112 -> 110, 113.. -> 115;
    /// NIOSH ..82 -> 80, 83-86 -> 85, 87-89 -> 88, 90-92 -> 91, 93-95 -> 94, 96-98 -> 97, 99.. -> 100.
    static qint64 bandKey(NoiseStandard standard, qint64 level);

    /// The exchange rate each table is built on, dB: the allowed time halves for every step
    /// above the criterion level. OSHA 5 dB (criterion 90 dB), NIOSH 3 dB (criterion 85 dB).
    static double exchangeRate(NoiseStandard standard) { return standard == NoiseStandard::OSHA ? 5.0 : 3.0; }

    /// The seconds at the row's own level that `seconds` spent at `level` (whole dB) amount to,
    /// for the row whose key is `rowKey`. Within a row's band a second counts as one; above the
    /// top row the band has no upper end, so a second there counts as
    /// 2^((level - top row level) / exchange rate): the allowed time at `level` follows from the
    /// exchange-rate formula 480 min / 2^((level - criterion) / exchange rate) the tables are
    /// built on (NIOSH at 110 dB: about 1.5 min, not the top row's 15 min).
    static double doseSeconds(NoiseStandard standard, qint64 rowKey, qint64 level, double seconds);

    /// OSHA's ceiling, dB: no exposure above it is permitted at all, whatever its length.
    static constexpr qint64 kOshaCeilingLevel = 115;
    /// True when `level` (whole dB) lies above OSHA's ceiling.
    static bool isAboveOshaCeiling(qint64 level) { return level > kOshaCeilingLevel; }

    /// Levels the store files: 0..130 dB inclusive.
    static bool isAcceptedLevel(qint64 level) { return level >= 0 && level <= 130; }
};
