#pragma once
#include <QDateTime>
#include <QString>

#include <vector>

/// Kinds of samples the health store keeps.
enum class HealthSampleType {
    Audiogram,                   ///< hearing level per frequency and ear
    EnvironmentalAudioExposure,  ///< sound exposure in dB(A) SPL
};

/// Sharing authorisation of a sample type, with the codes the callers store and report.
enum class HealthAuthorizationStatus {
    NotDetermined = 0,
    SharingDenied = 1,
    SharingAuthorized = 2,
};

/// One point of an audiogram: the hearing level of each ear at a frequency.
struct AudiogramSensitivityPoint {
    double frequencyHz = 0;
    double leftEarDbHL = 0;   ///< dB HL
    double rightEarDbHL = 0;  ///< dB HL

    bool operator==(const AudiogramSensitivityPoint&) const = default;
};

/// One sample: an audiogram (points) or an exposure (valueDbA) over [start, end].
/// A plain value; any thread.
struct HealthSample {
    HealthSampleType type = HealthSampleType::EnvironmentalAudioExposure;
    QDateTime start;
    QDateTime end;
    double valueDbA = 0;                               ///< exposure samples: dB(A) SPL
    std::vector<AudiogramSensitivityPoint> points;     ///< audiograms

    static HealthSample audiogram(std::vector<AudiogramSensitivityPoint> points, const QDateTime& date);
    static HealthSample exposure(double dbA, const QDateTime& start, const QDateTime& end);
};

/// The stored name of a type ("audiogram", "environmentalAudioExposure").
QString healthSampleTypeName(HealthSampleType type);
