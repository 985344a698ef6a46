// Hearing levels, averages, grades, best ear, capacity and chart coordinates of a result.
#include <gtest/gtest.h>

#include "HearingTestSupport.h"
#include "hearing/ResultProcessor.h"

namespace {

/// A result with the given per-ear average hearing levels, built through the default table:
/// each frequency's mean gain is chosen so that its level equals `level`.
HearingTestResult resultWithAverages(int leftLevel, int rightLevel)
{
    auto result = std::make_shared<HearingTestResultsModel>();
    result->setHeadphonesDescription(std::make_shared<HTHeadphonesDescription>(HTHeadphonesDescription::OnEar));
    DefaultResultProcessor processor;
    std::vector<ResultItemModel> left;
    std::vector<ResultItemModel> right;
    // One sample per audiogram frequency, so each frequency's mean gain is that sample's gain,
    // with the timestamp at 0.
    for (int frequency : HearingTestResultsModel::kAudiogramFrequencies) {
        // The gain is the wanted level minus the processor's offset at gain 0, so the processor's
        // level for this sample comes back to `level`. The right list uses the right-ear column.
        left.emplace_back(0, leftLevel - processor.modifyGainData(0, frequency, false), frequency);
        right.emplace_back(0, rightLevel - processor.modifyGainData(0, frequency, true), frequency);
    }
    result->setLeftEarResults(left);
    result->setRightEarResults(right);
    return result;
}

}  // namespace

struct ProcessorCase {
    int headphoneType;
    int meanGain;
    int frequency;
    bool rightEar;
    int level;
};

class ResultProcessorTable : public testing::TestWithParam<ProcessorCase> {};

TEST_P(ResultProcessorTable, AddsTheHeadphonesOffsetRoundedHalfAwayFromZero)
{
    // The fields are headphone type, mean gain, frequency, right ear and the expected level.
    const auto& c = GetParam();
    EXPECT_EQ(ResultProcessorFactory::processorForHeadphonesType(c.headphoneType)->modifyGainData(c.meanGain, c.frequency, c.rightEar),
              c.level);
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, ResultProcessorTable,
    testing::Values(ProcessorCase{1, 0, 1000, false, 76},     // 75.5 rounds away from zero
                    ProcessorCase{1, 0, 1000, true, 75},      // 74.67
                    ProcessorCase{3, -80, 2000, false, 5},    // AirPods: the default table, 4.7
                    ProcessorCase{0, -40, 8000, true, 26},    // 25.97
                    ProcessorCase{4, -40, 8000, false, 33},
                    ProcessorCase{5, -120, 250, true, -25},   // both ears: -25.33
                    ProcessorCase{5, -50, 4000, false, 57},   // ear ignored
                    ProcessorCase{2, 0, 3000, true, 75},      // any other frequency
                    ProcessorCase{5, 0, 3000, true, 93}));

TEST(HearingLevel, AveragesTheSamplesWithinFivePercentExcludingTheBounds)
{
    auto result = std::make_shared<HearingTestResultsModel>();
    result->setHeadphonesDescription(std::make_shared<HTHeadphonesDescription>(HTHeadphonesDescription::OnEar));
    result->setLeftEarResults({{0, -41, 1000}, {0, -40, 951}, {0, -10, 950}, {0, -10, 1050}, {0, -30, 500}});
    // -81 / 2 truncates to -40; 950 and 1050 Hz do not count.
    EXPECT_EQ(result->testResultsAtRange(1000, TestEar::Left), -40 + 76);
    // Without samples near a frequency the mean gain is 0.
    EXPECT_EQ(result->testResultsAtRange(1000, TestEar::Right), 75);
}

TEST(HearingLevel, BothEarsResultReadsTheRightListWithTheSpeakerTable)
{
    auto result = HearingTestSupport::resultWithGains(-90, -120, HTHeadphonesDescription::NoHeadphones);
    // -120 + 94.67 = -25.33 → -25, floored at -20.
    EXPECT_EQ(result->testResultsAtRange(250, TestEar::Both), -20);
    EXPECT_EQ(result->testResultsAtRange(250, TestEar::Left), 5);  // -90 + 94.67
}

struct GradeCase {
    int left;
    int right;
    int grade;
};

class HearingLossGrade : public testing::TestWithParam<GradeCase> {};

TEST_P(HearingLossGrade, GradesTheSumOfBothAverages)
{
    const auto result = resultWithAverages(GetParam().left, GetParam().right);
    ASSERT_EQ(result->averageHearingLossForEar(TestEar::Left), GetParam().left);
    ASSERT_EQ(result->averageHearingLossForEar(TestEar::Right), GetParam().right);
    EXPECT_EQ(result->hearingLossLevel(), GetParam().grade);
}

// The cases bracket each grade on the sum of both averages. A sum of 51 gives 0 and 52 gives 1; 81
// gives 1 and 82 gives 2; 121 gives 2 and 122 gives 3; 161 gives 3 and 162 gives 4.
INSTANTIATE_TEST_SUITE_P(Edges, HearingLossGrade,
                         testing::Values(GradeCase{26, 25, 0}, GradeCase{26, 26, 1}, GradeCase{41, 40, 1}, GradeCase{41, 41, 2},
                                         GradeCase{61, 60, 2}, GradeCase{61, 61, 3}, GradeCase{81, 80, 3},
                                         GradeCase{81, 81, 4}, GradeCase{-20, -20, 0}));

struct BestEarCase {
    int left;
    int right;
    int bestEar;
    double leftCapacity;
    double rightCapacity;
};

class BestEarAndCapacity : public testing::TestWithParam<BestEarCase> {};

TEST_P(BestEarAndCapacity, FollowTheAverages)
{
    const auto& c = GetParam();
    const auto result = resultWithAverages(c.left, c.right);
    EXPECT_EQ(result->yourBestEar(), c.bestEar);
    EXPECT_NEAR(result->leftEarCapacity(), c.leftCapacity, 1e-9);
    EXPECT_NEAR(result->rightEarCapacity(), c.rightCapacity, 1e-9);
}

// The capacities fit one rule. When the better ear is at 25 or below, it gets 1 and the other gets
// 1 - (level - better) / (80 - better), as in 1 - 6/56 for 30 and 24. Otherwise each ear gets 1 -
// (level - 25) / 55.
INSTANTIATE_TEST_SUITE_P(
    Cases, BestEarAndCapacity,
    testing::Values(BestEarCase{30, 24, 1, 1.0 - 6.0 / 56.0, 1.0},   // the right ear hears better; left 89 %
                    BestEarCase{29, 24, 2, 1.0 - 5.0 / 56.0, 1.0},   // within 6 dB: alike
                    BestEarCase{20, 40, 0, 1.0, 1.0 - 20.0 / 60.0},  // the better ear at 25 or below: 100 %
                    BestEarCase{50, 60, 0, 1.0 - 25.0 / 55.0, 1.0 - 35.0 / 55.0},
                    BestEarCase{30, 120, 0, 1.0 - 5.0 / 55.0, 1.0 - 95.0 / 55.0}));  // not clamped below 0

struct ChartCase {
    int level;
    double value;
};

class AudiogramChartValue : public testing::TestWithParam<ChartCase> {};

TEST_P(AudiogramChartValue, MapsNinetyToMinusTenOntoZeroToTen)
{
    EXPECT_DOUBLE_EQ(HearingTestResultsModel::floatValueForResult(GetParam().level), GetParam().value);
}

// Levels map to (90 - level) / 10, as 35 maps to 5.5. Values beyond 90 and -10 stay at 0 and 10.
INSTANTIATE_TEST_SUITE_P(Levels, AudiogramChartValue,
                         testing::Values(ChartCase{95, 0}, ChartCase{90, 0}, ChartCase{35, 5.5}, ChartCase{-10, 10},
                                         ChartCase{-15, 10}));

TEST(HearingLossGradeTexts, ComeFromTheLocalisationTableOfTheGrade)
{
    const auto none = resultWithAverages(20, 20);
    // With 20 and 20 the sum is 40, which gives grade 0.
    EXPECT_EQ(none->hearingLossLevelShortText(), QStringLiteral("No"));
    EXPECT_EQ(none->hearingLossLevelString(), QStringLiteral("You have no hearing loss"));
    const auto severe = resultWithAverages(90, 90);
    EXPECT_EQ(severe->hearingLossLevelTitleString(), QStringLiteral("The test showed a severe hearing loss"));
    // With 45 and 45 the sum is 90, which gives grade 2. Its short text is expected to be "Mild".
    EXPECT_EQ(resultWithAverages(45, 45)->hearingLossLevelShortText(), QStringLiteral("Mild"));
}
