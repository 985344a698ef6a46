#pragma once
#include <QVariant>

/// What kind of value a property list, an archive or a JSON document handed us. Any thread.
namespace StoredValue {

/// Whether booleans count as numbers for a caller.
enum class Booleans {
    Count,    // a boolean is stored as a number (0 or 1), as property lists and JSON keep it
    Exclude,  // a switch is another kind of setting than a number; and a payload from outside
              // (a push, a remote document) takes numbers only: JSON keeps true apart from 1
};

/// Whether `value` is a stored number: an integer of any width, signed or not, a real (NaN and
/// the infinities included; a caller checks its own range) or, unless `booleans` excludes them,
/// a boolean. A text is never a number, not even "42"; neither are dates, data, lists,
/// dictionaries or an empty value.
inline bool isNumber(const QVariant& value, Booleans booleans = Booleans::Count)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return booleans == Booleans::Count;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

}  // namespace StoredValue
