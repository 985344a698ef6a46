/*
 * Reads and writes the record item array, whose positions 7 and 8 differ for named and nameless
 * records. It also maps a record's file name to paths in the documents folder. initWithArray keeps
 * the array it read in storedForm, so storedItemArray can write back values the record could not
 * read. Paths are built only from names that hasUsableFileName accepts.
 */
#include "records/snmRecordModel.h"

#include <QDir>
#include <QLoggingCategory>

#include "platform/dates/DateTemplateFormatter.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/StoredValue.h"

Q_LOGGING_CATEGORY(lcRecordModel, "sonarium.records.model")

namespace {
std::optional<qint64> recordNumberAt(const QVariantList& array, qsizetype index)
{
    if (index < array.size() && StoredValue::isNumber(array[index]))
        return array[index].toLongLong();
    return std::nullopt;
}

std::optional<QDateTime> dateAt(const QVariantList& array, qsizetype index)
{
    if (index < array.size() && array[index].typeId() == QMetaType::QDateTime)
        return array[index].toDateTime();
    return std::nullopt;
}

std::optional<QString> textAt(const QVariantList& array, qsizetype index)
{
    if (index < array.size() && array[index].typeId() == QMetaType::QString)
        return array[index].toString();
    return std::nullopt;
}
}  // namespace

snmRecordModel snmRecordModel::initWithArray(const QVariantList& array)
{
    snmRecordModel record;
    // The raw array is kept whole, including positions with the wrong type, for storedItemArray.
    record.storedForm = array;
    record.peakSound = recordNumberAt(array, 0);
    record.maxSound = recordNumberAt(array, 1);
    record.avgSound = recordNumberAt(array, 2);
    record.lastDate = dateAt(array, 3);
    record.recordLength = textAt(array, 4);
    record.fileName = textAt(array, 5).value_or(QString());
    // The name is kept in the record even when rejected, so it is stored again unchanged. filePath
    // then returns empty for it.
    if (!record.fileName.isEmpty() && !record.hasUsableFileName())
        qCWarning(lcRecordModel) << "A stored record names the file" << record.fileName
                                 << "outside the records folder: its files are not used";
    record.saveDate = dateAt(array, 6);
    // Text at 7 marks a named record. For example, [..., "Kitchen", 35] gives the name "Kitchen"
    // and min 35, while [..., 35] gives min 35 and an empty name.
    if (const std::optional<QString> name = textAt(array, 7)) {
        record.recordName = *name;
        record.minSound = recordNumberAt(array, 8);
    } else {
        record.minSound = recordNumberAt(array, 7);
    }
    return record;
}

std::optional<QVariantList> snmRecordModel::itemArrayDescription()
{
    QVariantList array;
    if (peakSound)
        array.append(*peakSound);
    if (maxSound)
        array.append(*maxSound);
    if (avgSound)
        array.append(*avgSound);
    if (lastDate)
        array.append(*lastDate);
    if (recordLength)
        array.append(*recordLength);
    array.append(fileName);
    // The record itself gets the date, so later saves keep the time of the first save.
    if (!saveDate)
        saveDate = QDateTime::currentDateTime();
    array.append(*saveDate);
    array.append(recordName);
    // A minimum is appended after whatever came before, so a record lacking an earlier value
    // yields fewer than 9 items.
    if (minSound) {
        array.append(*minSound);
        return array;
    }
    // Without a minimum, 8 items means all five optional leading values are present (5 + file name
    // + save date + name). Missing the length gives 7 items, hence none.
    if (array.size() == 8)
        return array;
    return std::nullopt;
}

QVariantList snmRecordModel::storedItemArray()
{
    if (std::optional<QVariantList> array = itemArrayDescription())
        return *array;
    // Every value at its fixed position; one the record lacks keeps what the array it was read
    // from held there (a value of the wrong type, kept unread), else false, which no position reads.
    const auto keptAt = [this](qsizetype index) { return index < storedForm.size() ? storedForm[index] : QVariant(false); };
    // Each lacking value goes back at its own index, so the name always sits at position 7.
    const auto valueOr = [&](const auto& value, qsizetype index) { return value ? QVariant(*value) : keptAt(index); };
    if (!saveDate)
        saveDate = QDateTime::currentDateTime();
    // The result always has 9 items. For example, storedForm [70, 80, 60, date, 42, "f", save] has
    // an unreadable length. It gives [70, 80, 60, date, 42, "f", save, name, false], where 42 is
    // kept and false pads position 8.
    return {valueOr(peakSound, 0), valueOr(maxSound, 1), valueOr(avgSound, 2), valueOr(lastDate, 3),
            valueOr(recordLength, 4), fileName, *saveDate, recordName, valueOr(minSound, 8)};
}

QString snmRecordModel::displayName() const
{
    if (!recordName.isEmpty())
        return recordName;
    // With neither a name nor a start date, the name is empty.
    if (!lastDate)
        return QString();
    // The time is part of the name on every device: by the date alone, every record of a day
    // (several automatic saves, say) would share one name.
    return DateTemplateFormatter::format(*lastDate, QStringLiteral("d-MM-y, HH:mm"));
}

bool snmRecordModel::hasUsableFileName() const
{
    // Rejects path separators of both kinds, "." and "..", and a NUL character, so the name cannot
    // leave the folder.
    return !fileName.isEmpty() && fileName != QLatin1String(".") && fileName != QLatin1String("..")
           && !fileName.contains(u'/') && !fileName.contains(u'\\') && !fileName.contains(QChar(0));
}

QString snmRecordModel::filePath(const QString& suffix) const
{
    // An unusable name gives an empty path rather than a path built from it.
    return hasUsableFileName() ? QDir(FileSystem::documentsDirectory()).filePath(fileName + suffix) : QString();
}
