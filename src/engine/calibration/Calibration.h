#pragma once
#include <QVariantList>

// A frequency-response correction curve: a list of calibration points, each a QVariantMap
// {"frequency": Hz, "volume": dB to add, "phase": carried along, unused}, answering a correction
// in dB for any frequency. The base curve corrects nothing. A curve never changes its points; a
// new list means a new object. Main thread (the spectrum reads it on its display tick).
class Calibration {
public:
    /// Keeps `values` exactly as received: same points, same order (profiles compare lists).
    explicit Calibration(QVariantList values);
    virtual ~Calibration();

    /// The point list as received.
    const QVariantList& calibrations() const { return calibrations_; }

    /// Correction in dB to add to a level measured at `frequencyHz`; 0 in the base curve.
    virtual float getCorrectionForFrequency(float frequencyHz);

private:
    QVariantList calibrations_;
};
