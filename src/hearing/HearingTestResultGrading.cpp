// The values derived from a result's samples: hearing levels, averages, grade, best ear,
// capacity and the grade's texts.
#include "hearing/HearingTestResultsModel.h"

#include <algorithm>

#include "hearing/ResultProcessor.h"
#include "platform/foundation/Localization.h"

namespace {

// Floor for every level testResultsAtRange answers, after the headphone processor has run.
constexpr int kLowestHearingLevel = -20;
// An ear is best only when its average loss is at least 6 below the other ear's.
constexpr int kBestEarMargin = 6;
// The best average used by capacityOfEar is the lowest of both ears and 25, so it never exceeds
// 25.
constexpr int kCapacityFullHearing = 25;

struct GradeTexts {
    const char* sentence;
    const char* title;
    const char* shortText;
};

constexpr GradeTexts kGradeTexts[] = {
    {"youHaveNoLoss", "testShowedNoLoss", "hearingLossLevelNo"},
    {"youHaveLightLoss", "testShowedLightLoss", "hearingLossLevelLight"},
    {"youHaveMildLoss", "testShowedMildLoss", "hearingLossLevelMild"},
    {"youHaveModerateLoss", "testShowedModerateLoss", "hearingLossLevelModerate"},
    {"youHaveHardLoss", "testShowedHardLoss", "hearingLossLevelHard"},
};

const GradeTexts& gradeTextsOf(int grade)
{
    // Grades outside 1 to 4 fall back to the no-loss texts.
    return kGradeTexts[(grade >= 1 && grade <= 4) ? grade : 0];
}

}  // namespace

qint32 HearingTestResultsModel::headphoneType() const
{
    return headphones_ ? headphones_->headphoneType() : HTHeadphonesDescription::Other;
}

int HearingTestResultsModel::testResultsAtRange(int frequencyHz, TestEar ear) const
{
    const auto& samples = ear == TestEar::Left ? leftEarResults_ : rightEarResults_;
    // Samples within ±5% count, with both bounds excluded: for 1000 Hz, 950 < frequency < 1050.
    const double low = frequencyHz - 0.05 * frequencyHz;
    const double high = frequencyHz + 0.05 * frequencyHz;
    qint64 sum = 0;
    qint64 count = 0;
    for (const ResultItemModel& sample : samples) {
        const double frequency = double(sample.frequency());
        if (frequency > low && frequency < high) {
            sum += sample.gain();
            ++count;
        }
    }
    // With no matching sample the mean is 0, which the processor then adjusts.
    const int meanGain = count > 0 ? int(sum / count) : 0;  // truncated toward zero
    // Without headphones the speaker plays to both ears, so either ear is processed as the right
    // one.
    const bool rightEar = ear == TestEar::Right || headphoneType() == HTHeadphonesDescription::NoHeadphones;
    const int level = ResultProcessorFactory::processorForHeadphonesType(headphoneType())
                          ->modifyGainData(meanGain, frequencyHz, rightEar);
    return std::max(level, kLowestHearingLevel);
}

int HearingTestResultsModel::averageHearingLossForEar(TestEar ear) const
{
    int sum = 0;
    for (int frequency : kAudiogramFrequencies)
        sum += testResultsAtRange(frequency, ear);
    // Integer division truncates toward zero, so a sum of -7 over 2 frequencies would give -3.
    return sum / int(std::size(kAudiogramFrequencies));
}

int HearingTestResultsModel::hearingLossLevel() const
{
    // The grade comes from the sum of both averages: 30 + 25 = 55 exceeds 51 but not 81, so grade
    // 1.
    const int sum = averageHearingLossForEar(TestEar::Left) + averageHearingLossForEar(TestEar::Right);
    if (sum > 161)
        return 4;
    if (sum > 121)
        return 3;
    if (sum > 81)
        return 2;
    if (sum > 51)
        return 1;
    return 0;
}

int HearingTestResultsModel::yourBestEar() const
{
    const int left = averageHearingLossForEar(TestEar::Left);
    const int right = averageHearingLossForEar(TestEar::Right);
    // A higher average means more loss, so the lower ear wins: left 30 and right 22 give Right.
    if (left - right >= kBestEarMargin)
        return int(TestEar::Right);
    if (right - left >= kBestEarMargin)
        return int(TestEar::Left);
    return int(TestEar::Both);
}

double HearingTestResultsModel::capacityOfEar(TestEar ear) const
{
    const int left = averageHearingLossForEar(TestEar::Left);
    const int right = averageHearingLossForEar(TestEar::Right);
    const double own = ear == TestEar::Left ? left : right;
    const double best = std::min({left, right, kCapacityFullHearing});
    // Left 40 and right 20 give best 20. Left capacity is 1 - 20 / 0.6 / 100 ≈ 0.667, and right is
    // 1.0.
    return 1.0 - (own - best) / ((80.0 - best) / 100.0) / 100.0;
}

double HearingTestResultsModel::leftEarCapacity() const
{
    return capacityOfEar(TestEar::Left);
}

double HearingTestResultsModel::rightEarCapacity() const
{
    return capacityOfEar(TestEar::Right);
}

double HearingTestResultsModel::floatValueForResult(int level)
{
    // Maps a level to a 0 to 10 score: 90 gives 0, 40 gives 5, and -20 gives 11, which is clamped
    // to 10.
    return std::clamp((90.0 - level) / 10.0, 0.0, 10.0);
}

QString HearingTestResultsModel::hearingLossLevelString() const
{
    return Localization::localizedString(QString::fromLatin1(gradeTextsOf(hearingLossLevel()).sentence));
}

QString HearingTestResultsModel::hearingLossLevelTitleString() const
{
    return Localization::localizedString(QString::fromLatin1(gradeTextsOf(hearingLossLevel()).title));
}

QString HearingTestResultsModel::hearingLossLevelShortText() const
{
    return Localization::localizedString(QString::fromLatin1(gradeTextsOf(hearingLossLevel()).shortText));
}
