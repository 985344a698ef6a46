#pragma once
#include <unordered_map>
#include <vector>

#include "engine/calibration/Calibration.h"

// A calibration curve interpolated linearly between its points, which must come in ascending
// frequency. Answers 0 dB with fewer than two points and outside the first..last frequency (no
// extrapolation). Interpolated answers are cached per frequency. Main thread.
class LinearCalibration : public Calibration {
public:
    explicit LinearCalibration(QVariantList values);

    /// v + (F - v) * (f - t) / (D - t) between the neighbouring points (t, v) and (D, F), in
    /// single precision; the exact volume at a point's own frequency; 0 outside the points.
    float getCorrectionForFrequency(float frequencyHz) override;

private:
    struct Point {
        float frequency;
        float volume;
    };
    std::vector<Point> points_;
    std::unordered_map<float, float> frequencyCache_;
};
