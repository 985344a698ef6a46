#pragma once
#include <QMutex>
#include <QVariantMap>

/// One reading: the four whole-decibel values every display shows.
struct Readings {
    int peak = 0;  ///< the current reading, clamped to 0..130
    int max = 0;   ///< running maximum
    int avg = 0;   ///< running mean, truncated toward zero
    int min = 0;   ///< running minimum

    /// The readings dictionary {"peak", "max", "avg", "min"}.
    QVariantMap toVariantMap() const;
};

/// The measurement's current reading and its running statistics.
///
/// The current value is set by the level handlers; every takeReading() call (from any reader,
/// at any rate) counts as one reading. All members are thread-safe: a second reader thread
/// (the camera overlay) may poll beside the main screen without corrupting the statistics.
class ReadingStatistics {
public:
    static constexpr int kLowestReading = 0;
    static constexpr int kHighestReading = 130;
    /// The minimum when the statistics are made, and after every restart.
    static constexpr int kMinimumAtCreation = 130;
    static constexpr int kMinimumAtRestart = 120;

    /// Average 0, count 0, maximum 0, minimum 120.
    void restart();

    /// The current reading in whole dB; may lie outside 0..130 until the next takeReading().
    int calibratedValue() const;
    void setCalibratedValue(int value);
    void setMaxVal(int value);
    void setMinVal(int value);

    /// Takes one reading: clamps the current value to 0..130 (and keeps it clamped), folds it
    /// into the running mean ((n * avg + v) / (n + 1); a zero mean takes v), raises the maximum
    /// when v is larger and at least two readings came before, lowers the minimum when
    /// 5 < v < minimum, and counts the reading.
    Readings takeReading();
    /// The readings as they stand, counting nothing (for times without audio: nothing is
    /// measured, so nothing enters the statistics).
    Readings currentReadings() const;

    /// Readings taken since the last restart (for diagnostics and tests).
    int readingCount() const;

private:
    int averageLocked() const;

    mutable QMutex mutex_;
    int calibratedValue_ = 0;
    int maxVal_ = 0;
    int minVal_ = kMinimumAtCreation;
    double sum_ = 0;  ///< of the readings in the mean; whole numbers, exact in a double
    double count_ = 0;
};
