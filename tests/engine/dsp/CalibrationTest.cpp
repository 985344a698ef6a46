#include <gtest/gtest.h>

#include "engine/calibration/LinearCalibration.h"

namespace {

QVariantMap point(double frequency, double volume)
{
    return {{QStringLiteral("frequency"), frequency}, {QStringLiteral("volume"), volume}, {QStringLiteral("phase"), 0}};
}

/// The eleven band frequencies a microphone profile supplies, with sample corrections.
QVariantList profilePoints()
{
    return {point(30, 4),    point(60, 3),    point(125, 1),  point(250, 0),    point(500, -1), point(1000, 2),
            point(2000, -2), point(4000, -4), point(8000, 6), point(16000, 10), point(20000, -3)};
}

struct InterpolationCase {
    float frequency;
    float expected;
};

const InterpolationCase kProfileCases[] = {
    {20.0f, 0.0f},       // below the first point: no extrapolation
    {29.99f, 0.0f},
    {30.0f, 4.0f},       // exactly on the first point
    {45.0f, 3.5f},       // halfway 30 .. 60
    {1000.0f, 2.0f},     // on a point in the middle
    {1250.0f, 1.0f},     // a quarter of the way from +2 to -2
    {1500.0f, 0.0f},     // halfway between 1000 Hz (+2) and 2000 Hz (-2)
    {12000.0f, 8.0f},    // halfway 8000 (+6) .. 16000 (+10)
    {20000.0f, -3.0f},   // exactly on the last point
    {20000.5f, 0.0f},    // above the last point: 0, not the end value
    {22050.0f, 0.0f},
};

class LinearCalibrationCases : public testing::TestWithParam<InterpolationCase> {};

TEST_P(LinearCalibrationCases, InterpolatesBetweenNeighbouringPoints)
{
    LinearCalibration calibration(profilePoints());
    EXPECT_NEAR(calibration.getCorrectionForFrequency(GetParam().frequency), GetParam().expected, 1e-5);
}

TEST_P(LinearCalibrationCases, AnswersTheSameAgainFromItsCache)
{
    LinearCalibration calibration(profilePoints());
    const float first = calibration.getCorrectionForFrequency(GetParam().frequency);
    EXPECT_EQ(calibration.getCorrectionForFrequency(GetParam().frequency), first);
}

INSTANTIATE_TEST_SUITE_P(ProfilePoints, LinearCalibrationCases, testing::ValuesIn(kProfileCases), [](const auto& info) {
    return QString::number(info.param.frequency).replace(QLatin1Char('.'), QLatin1Char('_')).toStdString() + "Hz";
});

TEST(LinearCalibration, CorrectsNothingWithFewerThanTwoPoints)
{
    LinearCalibration single({point(1000, 5)});
    EXPECT_EQ(single.getCorrectionForFrequency(1000.0f), 0.0f);
    LinearCalibration empty({});
    EXPECT_EQ(empty.getCorrectionForFrequency(1000.0f), 0.0f);
}

TEST(LinearCalibration, KeepsThePointListExactlyAsReceived)
{
    const QVariantList points = profilePoints();
    LinearCalibration calibration(points);
    EXPECT_EQ(calibration.calibrations(), points);
}

TEST(Calibration, BaseCurveCorrectsNothing)
{
    Calibration calibration(profilePoints());
    EXPECT_EQ(calibration.getCorrectionForFrequency(30.0f), 0.0f);
    EXPECT_EQ(calibration.getCorrectionForFrequency(1500.0f), 0.0f);
}

}  // namespace
