/*
 * Reads each point map once into a (frequency, volume) pair, then answers by scanning neighbouring
 * pairs for the interval containing the frequency and memoising finite interpolated results.
 */
#include "engine/calibration/LinearCalibration.h"

#include <QVariantMap>

#include <cmath>

LinearCalibration::LinearCalibration(QVariantList values)
    : Calibration(std::move(values))
{
    points_.reserve(size_t(calibrations().size()));
    for (const QVariant& value : calibrations()) {
        // A map missing a key reads that value as 0.
        const QVariantMap point = value.toMap();
        points_.push_back({point.value(QStringLiteral("frequency")).toFloat(),
                           point.value(QStringLiteral("volume")).toFloat()});
    }
}

float LinearCalibration::getCorrectionForFrequency(float f)
{
    if (points_.size() < 2 || f < points_.front().frequency || f > points_.back().frequency)
        return 0.0f;
    // Only in-range, non-point frequencies ever reach the cache, because out-of-range and
    // exact-point answers return before anything is stored.
    if (auto cached = frequencyCache_.find(f); cached != frequencyCache_.end())
        return cached->second;
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        const auto [t, v] = points_[i];
        const auto [d, fAtD] = points_[i + 1];
        if (t == f)
            return v;
        if (d == f)
            return fAtD;
        if (d > f) {
            // Example: points (100 Hz, 2 dB) and (200 Hz, 6 dB) at f = 150 give fma(4, 0.5, 2) = 4
            // dB.
            const float r = std::fma(fAtD - v, (f - t) / (d - t), v);
            // A NaN result is still returned, but it is not cached.
            if (!std::isnan(r))
                frequencyCache_.emplace(f, r);
            return r;
        }
    }
    return 0.0f;
}
