#pragma once
#include <QMutex>
#include <QVariantMap>

#include <optional>

/// One reading: the four whole-decibel values every display shows.
struct Readings {
    int peak = 0;  ///< the current reading, clamped to 0..130
    int max = 0;   ///< running maximum
    int avg = 0;   ///< running mean, truncated toward zero
    int min = 0;   ///< running minimum

    /// The readings dictionary {"peak", "max", "avg", "min"}.
    QVariantMap toVariantMap() const;
};

/// The counted readings of a measurement in one figure each: their energy average (the
/// equivalent continuous level, 10 log10 of the mean of 10^(v/10), unrounded), their maximum
/// and their minimum (as takeReading() keeps it, never above the maximum).
struct LevelSummary {
    double equivalent = 0;
    int max = 0;
    int min = 0;
};

/// The measurement's current reading and its running statistics.
///
/// The current value is set by the level handlers; every takeReading() call (from any reader,
/// at any rate) counts as one reading, once a level has arrived since the last restart: before
/// that the value is a placeholder, not a measurement, and counting it would start the maximum,
/// minimum and average from a level nobody measured. All members are thread-safe: a second
/// reader thread (the camera overlay) may poll beside the main screen without corrupting the
/// statistics.
class ReadingStatistics {
public:
    static constexpr int kLowestReading = 0;
    static constexpr int kHighestReading = 130;
    /// The minimum when the statistics are made, and after every restart.
    static constexpr int kMinimumAtCreation = 130;
    static constexpr int kMinimumAtRestart = 120;

    /// Average 0, count 0, maximum 0, minimum 120; nothing is counted until the next level.
    /// The current value stays as it is (shown until that level comes).
    void restart();
    /// restart() for a new measurement: the current value is 0 until its first level.
    void restartAtZero();

    /// The current reading in whole dB; may lie outside 0..130 until the next takeReading().
    int calibratedValue() const;
    /// A level: the current reading, counted by the next takeReading().
    void setCalibratedValue(int value);
    void setMaxVal(int value);
    void setMinVal(int value);

    /// Takes one reading: clamps the current value to 0..130 (and keeps it clamped), folds it
    /// into the running mean ((n * avg + v) / (n + 1); a zero mean takes v), raises the maximum
    /// when v is larger, lowers the minimum when 5 < v < minimum, and counts the reading.
    /// None while no level has arrived since the last restart (nothing is counted then).
    std::optional<Readings> takeReading();
    /// The readings as they stand, counting nothing (for times without audio: nothing is
    /// measured, so nothing enters the statistics).
    Readings currentReadings() const;

    /// Readings taken since the last restart (for diagnostics and tests).
    int readingCount() const;
    /// The counted readings summed up; none before the first.
    std::optional<LevelSummary> summary() const;

private:
    int averageLocked() const;

    mutable QMutex mutex_;
    int calibratedValue_ = 0;
    int maxVal_ = 0;
    int minVal_ = kMinimumAtCreation;
    bool hasLevel_ = false;  ///< a level arrived since the last restart
    double sum_ = 0;  ///< of the readings in the mean; whole numbers, exact in a double
    double count_ = 0;
    double energySum_ = 0;  ///< of 10^(v/10) over the counted readings
};
