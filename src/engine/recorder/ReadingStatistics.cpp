#include "engine/recorder/ReadingStatistics.h"

#include <QMutexLocker>

#include <algorithm>
#include <cmath>

QVariantMap Readings::toVariantMap() const
{
    return {{QStringLiteral("peak"), peak},
            {QStringLiteral("max"), max},
            {QStringLiteral("avg"), avg},
            {QStringLiteral("min"), min}};
}

void ReadingStatistics::restart()
{
    QMutexLocker lock(&mutex_);
    sum_ = 0;
    count_ = 0;
    energySum_ = 0;
    maxVal_ = 0;
    minVal_ = kMinimumAtRestart;
    hasLevel_ = false;
}

void ReadingStatistics::restartAtZero()
{
    restart();
    QMutexLocker lock(&mutex_);
    calibratedValue_ = 0;
}

int ReadingStatistics::calibratedValue() const
{
    QMutexLocker lock(&mutex_);
    return calibratedValue_;
}

void ReadingStatistics::setCalibratedValue(int value)
{
    QMutexLocker lock(&mutex_);
    calibratedValue_ = value;
    hasLevel_ = true;
}

void ReadingStatistics::setMaxVal(int value)
{
    QMutexLocker lock(&mutex_);
    maxVal_ = value;
}

void ReadingStatistics::setMinVal(int value)
{
    QMutexLocker lock(&mutex_);
    minVal_ = value;
}

int ReadingStatistics::readingCount() const
{
    QMutexLocker lock(&mutex_);
    return static_cast<int>(count_);
}

std::optional<LevelSummary> ReadingStatistics::summary() const
{
    QMutexLocker lock(&mutex_);
    if (count_ == 0)
        return std::nullopt;
    return LevelSummary{10.0 * std::log10(energySum_ / count_), maxVal_, std::min(minVal_, maxVal_)};
}

Readings ReadingStatistics::currentReadings() const
{
    QMutexLocker lock(&mutex_);
    return {std::clamp(calibratedValue_, kLowestReading, kHighestReading), maxVal_, averageLocked(), minVal_};
}

int ReadingStatistics::averageLocked() const
{
    return count_ > 0 ? static_cast<int>(sum_ / count_) : 0;
}

std::optional<Readings> ReadingStatistics::takeReading()
{
    QMutexLocker lock(&mutex_);
    if (!hasLevel_)
        return std::nullopt;
    const int v = std::clamp(calibratedValue_, kLowestReading, kHighestReading);
    calibratedValue_ = v;

    const double n = count_;
    // The mean is kept as an exact sum of whole readings: the same readings always give the same
    // whole mean (a running update in floating point drifts below it and truncates one lower).
    // A zero mean takes the reading as if every earlier reading had been it.
    if (sum_ == 0)
        sum_ = v * (n + 1);
    else
        sum_ += v;
    energySum_ += std::pow(10.0, v / 10.0);

    // Every counted reading is a measured level, so each one can raise the maximum: the row of
    // a reading never shows a maximum below its own current value.
    if (v > maxVal_)
        maxVal_ = v;
    if (v > 5 && v < minVal_)
        minVal_ = v;
    count_ = n + 1;

    return Readings{v, maxVal_, averageLocked(), minVal_};
}
