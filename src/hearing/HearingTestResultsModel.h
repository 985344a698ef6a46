#pragma once
#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <vector>

#include "hearing/HTHeadphonesDescription.h"
#include "hearing/ResultItemModel.h"
#include "hearing/TestEar.h"
#include "platform/foundation/KeyedArchive.h"

/// One finished hearing test: the samples of each ear, the headphones, the date and whether its
/// audiogram went to the health store. Archived with "leftEarResults", "rightEarResults",
/// "headphonesDescription", "testDate" and "isExported".
///
/// Every value derived from the samples (hearing levels, grade, best ear, capacity, the cloud
/// description) is recomputed on each call and never stored.
/// Main thread (as its store).
class HearingTestResultsModel : public Archivable {
public:
    static constexpr auto kClassName = "HearingTestResultsModel";
    /// The audiometric frequencies of the audiogram, in Hz.
    static constexpr int kAudiogramFrequencies[] = {250, 500, 1000, 2000, 4000, 8000};

    /// A new result dated now (`testDate` from HearingTestClock).
    HearingTestResultsModel();

    const std::vector<ResultItemModel>& leftEarResults() const { return leftEarResults_; }
    void setLeftEarResults(std::vector<ResultItemModel> samples) { leftEarResults_ = std::move(samples); }
    const std::vector<ResultItemModel>& rightEarResults() const { return rightEarResults_; }
    void setRightEarResults(std::vector<ResultItemModel> samples) { rightEarResults_ = std::move(samples); }
    /// None until the test flow sets it (a decoded result always has one).
    std::shared_ptr<HTHeadphonesDescription> headphonesDescription() const { return headphones_; }
    void setHeadphonesDescription(std::shared_ptr<HTHeadphonesDescription> headphones) { headphones_ = std::move(headphones); }
    /// Invalid only for a decoded result stored without a date.
    QDateTime testDate() const { return testDate_; }
    bool isExported() const { return isExported_; }
    void setIsExported(bool exported) { isExported_ = exported; }

    // --- Grading (HearingTestResultGrading.cpp) ---
    /// Hearing level in dB HL at `frequencyHz` for `ear`: the mean gain (dBFS, integer mean) of
    /// the samples within ±5 % of the frequency (bounds excluded), through the headphones'
    /// ResultProcessor; levels below -20 answer -20.
    int testResultsAtRange(int frequencyHz, TestEar ear) const;
    /// The mean of the six audiogram levels of `ear`, truncated toward zero.
    int averageHearingLossForEar(TestEar ear) const;
    /// Grade 0..4 from S = left average + right average: 4 above 161, 3 above 121, 2 above 81,
    /// 1 above 51, else 0.
    int hearingLossLevel() const;
    /// 1 when the right ear hears better by 6 dB or more, 0 when the left does, else 2.
    int yourBestEar() const;
    /// Share of hearing kept for the dashboard ring: 1 − (E − m) / (80 − m) with E the ear's
    /// average and m = min(L, R, 25). Not clamped.
    double leftEarCapacity() const;
    double rightEarCapacity() const;
    /// Audiogram chart coordinate of a level: (90 − level) / 10, limited to 0..10.
    static double floatValueForResult(int level);
    /// Localised texts of the grade.
    QString hearingLossLevelString() const;
    QString hearingLossLevelTitleString() const;
    QString hearingLossLevelShortText() const;

    // --- Cloud document (HearingTestResultsModel.cpp) ---
    /// The key of this test in the cloud map: whole seconds since 1970 of testDate().
    QString apiId() const;
    /// {"test_date", "leftEar", "rightEar", "headphones"}.
    QVariantMap apiDescription() const;
    /// {"250Hz": level, ..., "8000Hz": level} of one ear.
    QVariantMap earResultsDictionary(TestEar ear) const;

    QString archiveClassName() const override { return QString::fromLatin1(kClassName); }
    void encodeWithCoder(KeyedEncoder& coder) const override;
    static std::shared_ptr<Archivable> decode(const KeyedDecoder& decoder);

private:
    struct Decoded {};
    explicit HearingTestResultsModel(Decoded) {}
    double capacityOfEar(TestEar ear) const;
    qint32 headphoneType() const;

    std::vector<ResultItemModel> leftEarResults_;
    std::vector<ResultItemModel> rightEarResults_;
    std::shared_ptr<HTHeadphonesDescription> headphones_;
    QDateTime testDate_;
    bool isExported_ = false;
};

using HearingTestResult = std::shared_ptr<HearingTestResultsModel>;
