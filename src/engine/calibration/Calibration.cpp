/*
 * Keeps the point list as given; the base correction is always zero.
 */
#include "engine/calibration/Calibration.h"

Calibration::Calibration(QVariantList values)
    : calibrations_(std::move(values))
{
}

Calibration::~Calibration() = default;

float Calibration::getCorrectionForFrequency(float)
{
    return 0.0f;
}
