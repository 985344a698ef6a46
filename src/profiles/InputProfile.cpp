/*
 * Builds, compares, logs and archives microphone profiles. A new profile gets the default band
 * frequencies at zero correction. A stored one goes through withTopBand, so a list without a 20
 * kHz band gains one. calibrationValues turns the bands into the point list the spectrum installs,
 * and matchesCalibrationValues checks a list read back from the spectrum against those bands.
 * Decoding goes through decodeFields, which rejects a record whose name, input or band list is
 * missing or of the wrong kind. The registry entry made at static initialisation lets the archive
 * create InputProfile objects by class name.
 */
#include "profiles/InputProfile.h"

#include "platform/foundation/StoredValue.h"
#include "profiles/CalibrationPointList.h"
#include "profiles/ProfilesLog.h"

namespace {

const QString kIdKey = QStringLiteral("id");
const QString kDisplayNameKey = QStringLiteral("displayName");
const QString kInputDeviceKey = QStringLiteral("inputDevice");
const QString kBandsCountKey = QStringLiteral("bandsCount");
const QString kTuneBandsKey = QStringLiteral("tuneBands");
const QString kMainGainKey = QStringLiteral("mainGain");

constexpr qint64 kTopBandHz = 20000;
constexpr qint64 kOldTopBandHz = 16000;
constexpr int kInstalledPointCount = 11;

// Runs once, when this file's statics are initialised; the bool exists only to force the
// registration lambda to run. The factory can hand back a null pointer, because initWithCoder
// returns nullptr for a rejected record.
const bool profileClassRegistered = [] {
    ArchiveRegistry::registerClass(QStringLiteral("InputProfile"), [](const KeyedDecoder& coder) {
        return std::shared_ptr<Archivable>(InputProfile::initWithCoder<InputProfile>(coder));
    });
    return true;
}();

// One band per frequency from CalibrationPointList::defaultBandFrequencies, in that order, each
// with a correction of 0 and a 0 third argument.
TuneBands defaultBands()
{
    TuneBands bands;
    for (const qint64 frequency : CalibrationPointList::defaultBandFrequencies())
        bands.append(std::make_shared<SoundTuneBandModel>(frequency, 0, 0));
    return bands;
}

// Example: bands up to 16000 Hz, with the 16000 band at -3 and no 20000 band, gain a final 20000
// band at -3. If several 16 kHz bands exist, the last one's value wins. A list that already has a
// 20000 band is returned as it is. An empty list ends up with a single 20000 band at 0.
TuneBands withTopBand(TuneBands bands)
{
    qint64 oldTopCorrection = 0;
    bool hasTopBand = false;
    for (const auto& band : bands) {
        if (band->frequency() == kOldTopBandHz)
            oldTopCorrection = band->fixValue();
        hasTopBand = hasTopBand || band->frequency() == kTopBandHz;
    }
    if (!hasTopBand)
        bands.append(std::make_shared<SoundTuneBandModel>(kTopBandHz, oldTopCorrection, 0));
    return bands;
}

// Gives nullopt for anything StoredValue does not class as a number, so a missing key or a string
// fails the match rather than reading as 0.
std::optional<qint64> wholeNumber(const QVariant& value)
{
    if (!StoredValue::isNumber(value))
        return std::nullopt;
    return value.toLongLong();
}

}  // namespace

InputProfile::InputProfile(qint64 profileId, QString displayName, std::shared_ptr<DeviceInputDescription> inputDevice)
    : profileId_(profileId),
      displayName_(std::move(displayName)),
      inputDevice_(std::move(inputDevice)),
      tuneBands_(defaultBands()),
      mainGain_(std::make_shared<MainGainTuneModel>())
{
}

InputProfile::InputProfile(qint64 profileId, QString displayName, std::shared_ptr<DeviceInputDescription> inputDevice,
                           TuneBands tuneBands, std::shared_ptr<MainGainTuneModel> mainGain)
    : profileId_(profileId),
      displayName_(std::move(displayName)),
      inputDevice_(std::move(inputDevice)),
      tuneBands_(withTopBand(std::move(tuneBands))),
      mainGain_(std::move(mainGain))
{
}

QVariantList InputProfile::calibrationValues() const
{
    // Points follow the order of tuneBands_; no sorting is done here.
    QVariantList points;
    for (const auto& band : tuneBands_)
        points.append(CalibrationPointList::point(band->frequency(), band->fixValue()));
    return points;
}

bool InputProfile::matchesCalibrationValues(const QVariantList& values) const
{
    // The count must be exactly kInstalledPointCount (11). For example, an installed ten-point
    // list never matches, even if every point agrees.
    if (values.size() != kInstalledPointCount)
        return false;
    for (const QVariant& value : values) {
        const QVariantMap point = value.toMap();
        const auto frequency = wholeNumber(point.value(CalibrationKeys::frequencyKey));
        const auto volume = wholeNumber(point.value(CalibrationKeys::levelKey));
        const auto phase = wholeNumber(point.value(CalibrationKeys::phaseKey));
        if (!frequency || !volume || !phase)
            return false;
        // A point matches when some band has its frequency. Example: {frequency 1000, level -2,
        // phase 0} passes only if the 1000 Hz band's fixValue is -2.
        const auto band = std::find_if(tuneBands_.begin(), tuneBands_.end(),
                                       [&](const auto& b) { return b->frequency() == *frequency; });
        if (band == tuneBands_.end() || (*band)->fixValue() != *volume || *phase != 0)
            return false;
    }
    return true;
}

void InputProfile::printCalibration() const
{
    QString lines;
    for (const auto& band : tuneBands_)
        lines += QStringLiteral("%1 %2 0\n").arg(band->frequency()).arg(band->fixValue());
    // The input device is dereferenced without a check, relying on the profile always having one.
    // Each band yields a line such as "1000 -2 0".
    qCInfo(lcProfiles).noquote() << inputDevice_->displayName() + QLatin1Char('\n') + lines;
}

QString InputProfile::archiveClassName() const
{
    return QStringLiteral("InputProfile");
}

void InputProfile::encodeWithCoder(KeyedEncoder& coder) const
{
    coder.encode(kIdKey, profileId_);
    coder.encode(kDisplayNameKey, displayName_);
    coder.encodeObject(kInputDeviceKey, inputDevice_.get());
    // Always writes BandsCount::ten, whatever bandsCount_ holds.
    coder.encode(kBandsCountKey, static_cast<qint64>(BandsCount::ten));
    std::vector<const Archivable*> bands;
    for (const auto& band : tuneBands_)
        bands.push_back(band.get());
    coder.encodeObjects(kTuneBandsKey, bands);
    coder.encodeObject(kMainGainKey, mainGain_.get());
}

std::optional<InputProfile::StoredFields> InputProfile::decodeFields(const KeyedDecoder& coder)
{
    const QVariant name = coder.decode(kDisplayNameKey);
    auto inputDevice = coder.decodeObjectOfClass<DeviceInputDescription>(kInputDeviceKey);
    const QVariant bandList = coder.decode(kTuneBandsKey);
    // Types are checked before any band is decoded, so a record with a string in place of the band
    // list is rejected without touching its entries.
    if (name.metaType().id() != QMetaType::QString || !inputDevice
        || bandList.metaType().id() != QMetaType::QVariantList)
        return std::nullopt;
    TuneBands bands;
    for (const auto& object : coder.decodeObjects(kTuneBandsKey)) {
        auto band = std::dynamic_pointer_cast<SoundTuneBandModel>(object);
        if (!band)
            return std::nullopt;
        bands.append(std::move(band));
    }
    // decodeObjects can yield fewer objects than the raw list has entries. Comparing the two sizes
    // rejects the record instead of keeping only part of its curve.
    if (bands.size() != bandList.toList().size())  // an entry that is no band
        return std::nullopt;
    // The id comes from decodeInteger with no presence check; the main gain may be null, and that
    // stands for a profile without one.
    return StoredFields{coder.decodeInteger(kIdKey), name.toString(), std::move(inputDevice), std::move(bands),
                        coder.decodeObjectOfClass<MainGainTuneModel>(kMainGainKey)};
}
