/*
 * Builds the two sample kinds and names their types: an audiogram sits at one instant (start
 * equals end) with its points, an exposure spans an interval with one dB(A) value.
 */
#include "platform/health/HealthSample.h"

HealthSample HealthSample::audiogram(std::vector<AudiogramSensitivityPoint> points, const QDateTime& date)
{
    HealthSample sample;
    sample.type = HealthSampleType::Audiogram;
    sample.start = date;
    sample.end = date;
    sample.points = std::move(points);
    return sample;
}

HealthSample HealthSample::exposure(double dbA, const QDateTime& start, const QDateTime& end)
{
    HealthSample sample;
    sample.type = HealthSampleType::EnvironmentalAudioExposure;
    sample.start = start;
    sample.end = end;
    sample.valueDbA = dbA;
    return sample;
}

QString healthSampleTypeName(HealthSampleType type)
{
    // Every type other than Audiogram maps to the exposure name; the store keys its rows by these
    // strings.
    return type == HealthSampleType::Audiogram ? QStringLiteral("audiogram")
                                               : QStringLiteral("environmentalAudioExposure");
}
