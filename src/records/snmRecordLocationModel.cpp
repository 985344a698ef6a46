/*
 * Converts a recorded place to and from its stored array. Each position is read only when it holds
 * the expected type, so a short or mistyped array yields empty fields instead of failing.
 */
#include "records/snmRecordLocationModel.h"

#include "platform/foundation/StoredValue.h"

namespace {
std::optional<double> placeNumberAt(const QVariantList& array, qsizetype index)
{
    // An index past the end gives none. For example, [51.5] reads as a latitude with no longitude.
    if (index >= array.size())
        return std::nullopt;
    const QVariant& value = array[index];
    if (!StoredValue::isNumber(value))
        return std::nullopt;
    return value.toDouble();
}
}  // namespace

snmRecordLocationModel snmRecordLocationModel::initWithArray(const QVariantList& array)
{
    snmRecordLocationModel model;
    model.latitude = placeNumberAt(array, 0);
    model.longitude = placeNumberAt(array, 1);
    if (array.size() > 2 && array[2].typeId() == QMetaType::QDateTime)
        model.locationDate = array[2].toDateTime();
    return model;
}

QVariantList snmRecordLocationModel::itemArrayDescription() const
{
    QVariantList array;
    // Absent fields are left out, not filled with a placeholder.
    if (latitude)
        array.append(*latitude);
    if (longitude)
        array.append(*longitude);
    if (locationDate)
        array.append(*locationDate);
    return array;
}
