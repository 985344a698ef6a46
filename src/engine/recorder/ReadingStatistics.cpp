#include "engine/recorder/ReadingStatistics.h"

#include <QMutexLocker>

#include <algorithm>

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
    average_ = 0;
    count_ = 0;
    maxVal_ = 0;
    minVal_ = kMinimumAtRestart;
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

Readings ReadingStatistics::currentReadings() const
{
    QMutexLocker lock(&mutex_);
    return {std::clamp(calibratedValue_, kLowestReading, kHighestReading), maxVal_, static_cast<int>(average_), minVal_};
}

Readings ReadingStatistics::takeReading()
{
    QMutexLocker lock(&mutex_);
    const int v = std::clamp(calibratedValue_, kLowestReading, kHighestReading);
    calibratedValue_ = v;

    const double n = count_;
    if (average_ == 0)
        average_ = v;
    else
        average_ = v / (n + 1) + average_ / (1 / n + 1);

    if (v > maxVal_ && n > 1)
        maxVal_ = v;
    if (v > 5 && v < minVal_)
        minVal_ = v;
    count_ = n + 1;

    return {v, maxVal_, static_cast<int>(average_), minVal_};
}
