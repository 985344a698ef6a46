/*
 * Builds, describes and archives one hearing test result. A new result is dated by the hearing
 * test clock. apiId and apiDescription turn it into an identifier and a map holding the date, each
 * ear's levels at every audiogram frequency, and the headphone text. encodeWithCoder writes both
 * sample lists, the headphones, the date when valid and the export flag under fixed keys. decode
 * reads them back into a fresh instance, dropping any decoded object that is not a ResultItemModel
 * and defaulting missing headphones to AirPods.
 */
#include "hearing/HearingTestResultsModel.h"

#include <QLocale>

#include "hearing/HearingTestClock.h"

namespace {

const QString kResultsModelLeftKey = QStringLiteral("leftEarResults");
const QString kResultsModelRightKey = QStringLiteral("rightEarResults");
const QString kResultsModelHeadphonesKey = QStringLiteral("headphonesDescription");
const QString kResultsModelDateKey = QStringLiteral("testDate");
const QString kResultsModelExportedKey = QStringLiteral("isExported");

// The pointers point into the caller's vector and stay valid only while it lives, which covers the
// encodeObjects call.
std::vector<const Archivable*> resultsModelArchivables(const std::vector<ResultItemModel>& samples)
{
    std::vector<const Archivable*> objects;
    objects.reserve(samples.size());
    for (const ResultItemModel& sample : samples)
        objects.push_back(&sample);
    return objects;
}

std::vector<ResultItemModel> resultsModelSamples(const std::vector<std::shared_ptr<Archivable>>& objects)
{
    std::vector<ResultItemModel> samples;
    for (const auto& object : objects) {
        if (auto sample = std::dynamic_pointer_cast<ResultItemModel>(object))
            samples.push_back(*sample);
    }
    return samples;
}

}  // namespace

HearingTestResultsModel::HearingTestResultsModel() : testDate_(HearingTestClock::now()) {}

QString HearingTestResultsModel::apiId() const
{
    // Whole seconds since the epoch, so two results dated within the same second share an id.
    return QString::number(testDate_.toSecsSinceEpoch());
}

QVariantMap HearingTestResultsModel::apiDescription() const
{
    // "yyyy" is the calendar year; the week-based year would put late-December tests into the
    // next year.
    const QString date = QLocale().toString(testDate_.toLocalTime(), QStringLiteral("MM dd yyyy, HH:mm"));
    return {
        {QStringLiteral("test_date"), date},
        {QStringLiteral("leftEar"), earResultsDictionary(TestEar::Left)},
        {QStringLiteral("rightEar"), earResultsDictionary(TestEar::Right)},
        {QStringLiteral("headphones"), headphones_ ? headphones_->stringDescription() : QStringLiteral("unknown")},
    };
}

QVariantMap HearingTestResultsModel::earResultsDictionary(TestEar ear) const
{
    QVariantMap levels;
    // Keys are the frequency followed by "Hz", e.g. "1000Hz".
    for (int frequency : kAudiogramFrequencies)
        levels.insert(QStringLiteral("%1Hz").arg(frequency), testResultsAtRange(frequency, ear));
    return levels;
}

void HearingTestResultsModel::encodeWithCoder(KeyedEncoder& coder) const
{
    coder.encodeObjects(kResultsModelLeftKey, resultsModelArchivables(leftEarResults_));
    coder.encodeObjects(kResultsModelRightKey, resultsModelArchivables(rightEarResults_));
    coder.encodeObject(kResultsModelHeadphonesKey, headphones_.get());
    if (testDate_.isValid())
        coder.encode(kResultsModelDateKey, testDate_);
    coder.encode(kResultsModelExportedKey, isExported_);
}

std::shared_ptr<Archivable> HearingTestResultsModel::decode(const KeyedDecoder& decoder)
{
    // Built through the Decoded constructor, not the default one that reads the clock; the stored
    // date is set below.
    std::shared_ptr<HearingTestResultsModel> result(new HearingTestResultsModel(Decoded{}));
    result->leftEarResults_ = resultsModelSamples(decoder.decodeObjects(kResultsModelLeftKey));
    result->rightEarResults_ = resultsModelSamples(decoder.decodeObjects(kResultsModelRightKey));
    result->headphones_ = decoder.decodeObjectOfClass<HTHeadphonesDescription>(kResultsModelHeadphonesKey);
    // Results stored before the headphones were recorded were taken with AirPods.
    if (!result->headphones_)
        result->headphones_ = std::make_shared<HTHeadphonesDescription>(HTHeadphonesDescription::AirPods);
    result->testDate_ = decoder.decode(kResultsModelDateKey).toDateTime();
    result->isExported_ = decoder.decodeBool(kResultsModelExportedKey);
    return result;
}
