/*
 * Archives each band as three keyed integers and registers two class names so that decoding
 * rebuilds the matching class. Both registered decoders share decodeFields and differ only in the
 * type they construct, so a main gain comes back as MainGainTuneModel with whatever frequency was
 * stored.
 */
#include "profiles/SoundTuneBandModel.h"

namespace {

const QString kFrequencyKey = QStringLiteral("frequency");
const QString kFixValueKey = QStringLiteral("fixValue");
const QString kCurrentValueKey = QStringLiteral("currentValue");

// Band needs a (frequency, fixValue, currentValue) constructor; MainGainTuneModel inherits one
// through its using-declaration.
template <class Band>
std::shared_ptr<Archivable> decodeBand(const KeyedDecoder& coder)
{
    const SoundTuneBandModel::Fields fields = SoundTuneBandModel::decodeFields(coder);
    return std::make_shared<Band>(fields.frequency, fields.fixValue, fields.currentValue);
}

// The lambda runs once, during static initialisation of this translation unit; the resulting flag
// is never read.
const bool bandClassesRegistered = [] {
    ArchiveRegistry::registerClass(QStringLiteral("SoundTuneBandModel"), decodeBand<SoundTuneBandModel>);
    ArchiveRegistry::registerClass(QStringLiteral("MainGainTuneModel"), decodeBand<MainGainTuneModel>);
    return true;
}();

}  // namespace

SoundTuneBandModel::SoundTuneBandModel(qint64 frequency, qint64 fixValue, qint64 currentValue)
    : frequency_(frequency), fixValue_(fixValue), currentValue_(currentValue)
{
}

QString SoundTuneBandModel::archiveClassName() const
{
    return QStringLiteral("SoundTuneBandModel");
}

void SoundTuneBandModel::encodeWithCoder(KeyedEncoder& coder) const
{
    coder.encode(kFrequencyKey, frequency_);
    coder.encode(kFixValueKey, fixValue_);
    coder.encode(kCurrentValueKey, currentValue_);
}

SoundTuneBandModel::Fields SoundTuneBandModel::decodeFields(const KeyedDecoder& coder)
{
    return {coder.decodeInteger(kFrequencyKey), coder.decodeInteger(kFixValueKey),
            coder.decodeInteger(kCurrentValueKey)};
}

// Only the name differs; encoding is inherited, so both classes write the same three keys.
QString MainGainTuneModel::archiveClassName() const
{
    return QStringLiteral("MainGainTuneModel");
}
