/*
 * Archives dose-table rows and whole tables through the keyed archiver, and counts a row's time
 * spent in whole seconds. A table is archived as a NoiseTableObject holding two parallel lists:
 * its keys and its rows, both in the map's key order. Decoding rebuilds the map from those lists.
 * Decoding works only after registerArchiveClasses() has registered decoders for both class names,
 * which is why archivedData and unarchive call it first.
 */
#include "dosimeter/NoiseInfo.h"

#include <QVariantList>

#include <cmath>
#include <mutex>

namespace {

const QString kTableClassName = QStringLiteral("NoiseInfoTable");

/// The archived form of a table, used only while encoding and decoding.
class NoiseTableObject : public Archivable {
public:
    NoiseTable table;

    QString archiveClassName() const override { return kTableClassName; }
    void encodeWithCoder(KeyedEncoder& coder) const override
    {
        QVariantList keys;
        std::vector<const Archivable*> rows;
        // std::map iterates in ascending key order, so keys[i] and rows[i] stay paired. The row
        // pointers point into `table` and are used only during this encode.
        for (const auto& [key, row] : table) {
            keys.append(key);
            rows.push_back(&row);
        }
        coder.encode(QStringLiteral("keys"), keys);
        coder.encodeObjects(QStringLiteral("rows"), rows);
    }
};

}  // namespace

bool NoiseInfo::addTimeValue(float seconds)
{
    // Example: spendTimeValue 2.4 and oldValue 2; adding 0.2 gives 2.6, which rounds to 3, so
    // oldValue becomes 3 and true is returned. Adding 0.3 more gives 2.9, which still rounds to 3,
    // so the call returns false.
    spendTimeValue += seconds;
    const auto rounded = static_cast<qint64>(std::lround(spendTimeValue));
    if (rounded > oldValue) {
        oldValue = rounded;
        return true;
    }
    return false;
}

void NoiseInfo::encodeWithCoder(KeyedEncoder& coder) const
{
    coder.encode(QStringLiteral("normalNoise"), normalNoise);
    coder.encode(QStringLiteral("activeInfo"), active);
    coder.encode(QStringLiteral("rightSpacing"), static_cast<float>(rightSpacing));
    coder.encode(QStringLiteral("currentDbValue"), dbValue);
    coder.encode(QStringLiteral("maxTimeValue"), maxTimeValue);
    coder.encode(QStringLiteral("oldTimeValue"), oldValue);
    // Seconds are truncated here while addTimeValue rounds them. A row at 12.7 s (oldValue 13)
    // therefore reloads as 12 s with oldValue 13, and no new second is reported until the total
    // reaches 13.5.
    coder.encode(QStringLiteral("spendTimeValue"), static_cast<qint64>(std::trunc(spendTimeValue)));
    coder.encode(QStringLiteral("excessDoseTimeValue"), static_cast<qint64>(std::trunc(excessDoseTimeValue)));
}

NoiseInfo NoiseInfo::decode(const KeyedDecoder& decoder)
{
    NoiseInfo row;
    row.normalNoise = decoder.decodeBool(QStringLiteral("normalNoise"));
    row.active = decoder.decodeBool(QStringLiteral("activeInfo"));
    row.rightSpacing = static_cast<float>(decoder.decodeDouble(QStringLiteral("rightSpacing")));
    row.dbValue = decoder.decodeInteger(QStringLiteral("currentDbValue"));
    row.maxTimeValue = decoder.decodeInteger(QStringLiteral("maxTimeValue"));
    row.oldValue = static_cast<qint32>(decoder.decodeInteger(QStringLiteral("oldTimeValue")));
    row.spendTimeValue = static_cast<float>(decoder.decodeInteger(QStringLiteral("spendTimeValue")));
    row.excessDoseTimeValue = static_cast<float>(decoder.decodeInteger(QStringLiteral("excessDoseTimeValue")));
    return row;
}

void NoiseInfo::registerArchiveClasses()
{
    static std::once_flag once;
    // call_once runs the registration a single time, even when several threads call this at once.
    std::call_once(once, [] {
        ArchiveRegistry::registerClass(QString::fromLatin1(kArchiveClassName), [](const KeyedDecoder& decoder) {
            return std::make_shared<NoiseInfo>(NoiseInfo::decode(decoder));
        });
        ArchiveRegistry::registerClass(kTableClassName, [](const KeyedDecoder& decoder) -> std::shared_ptr<Archivable> {
            const QVariantList keys = decoder.decode(QStringLiteral("keys")).toList();
            const auto rows = decoder.decodeObjects(QStringLiteral("rows"));
            // If the list lengths differ, or any row decodes to something other than a NoiseInfo,
            // the whole table is rejected with nullptr instead of being kept in part.
            if (keys.size() != qsizetype(rows.size()))
                return nullptr;
            auto object = std::make_shared<NoiseTableObject>();
            for (qsizetype i = 0; i < keys.size(); ++i) {
                const auto row = std::dynamic_pointer_cast<NoiseInfo>(rows[size_t(i)]);
                if (!row)
                    return nullptr;
                // Keys come back as 64-bit integers. If a key repeats, the later row overwrites
                // the earlier one.
                object->table[keys[i].toLongLong()] = *row;
            }
            return object;
        });
    });
}

QByteArray NoiseTableArchive::archivedData(const NoiseTable& table)
{
    NoiseInfo::registerArchiveClasses();
    NoiseTableObject object;
    object.table = table;
    return KeyedArchiver::archivedData(object);
}

std::optional<NoiseTable> NoiseTableArchive::unarchive(const QByteArray& data)
{
    NoiseInfo::registerArchiveClasses();
    // Empty bytes count as a missing table and return none without calling the archiver.
    if (data.isEmpty())
        return std::nullopt;
    const auto object = KeyedArchiver::unarchiveObjectOfClass<NoiseTableObject>(
        data, {kTableClassName, QString::fromLatin1(NoiseInfo::kArchiveClassName)});
    // A failed decode, or an object that is not a NoiseTableObject, gives none. Per the store's
    // header, that starts a fresh day.
    if (!object)
        return std::nullopt;
    return object->table;
}
