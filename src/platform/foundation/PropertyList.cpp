/*
 * Converts between QVariant trees and libplist nodes. toNode builds a node tree recursively and
 * fails as a whole on any unsupported value; fromNode walks a parsed tree back into QVariants.
 * serialize() writes the built tree as XML or binary, and parse() picks the reader from the
 * leading bytes. Nodes owned here are held in a PlistPtr so they are freed on each return path,
 * and each buffer libplist hands back is copied into Qt types and then released with free().
 */
#include "platform/foundation/PropertyList.h"

#include <QDateTime>
#include <QLoggingCategory>

#include <plist/plist.h>

#include <cstdlib>

Q_LOGGING_CATEGORY(lcPlist, "sonarium.plist")

namespace {

// Property-list dates count seconds from 2001-01-01 00:00:00 UTC.
constexpr qint64 kPlistEpochOffsetSecs = 978307200;

struct PlistDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

// Answers a new node the caller owns, or nullptr when the value or anything nested in it has no
// property-list form.
plist_t toNode(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return plist_new_string(value.toString().toUtf8().constData());
    case QMetaType::Bool:
        return plist_new_bool(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::UShort:
        // Negative values travel as two's complement; libplist writes them back signed.
        return plist_new_uint(static_cast<uint64_t>(value.toLongLong()));
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // Unsigned 64-bit values go through unchanged rather than through toLongLong.
        return plist_new_uint(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return plist_new_real(value.toDouble());
    case QMetaType::QDateTime: {
        // Shifts Unix-epoch milliseconds to the property-list epoch.
        const qint64 ms = value.toDateTime().toMSecsSinceEpoch() - kPlistEpochOffsetSecs * 1000;
        // Rounds toward negative infinity so the microsecond part stays non-negative: ms = -1500
        // gives secs = -(2499 / 1000) = -2 and a remainder of (-1500 + 2000) * 1000 = 500000
        // microseconds.
        const qint64 secs = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
        return plist_new_date(static_cast<int32_t>(secs), static_cast<int32_t>((ms - secs * 1000) * 1000));
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return plist_new_data(bytes.constData(), static_cast<uint64_t>(bytes.size()));
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        // When a child fails, returning destroys the partly built array together with the children
        // already appended.
        PlistPtr array(plist_new_array());
        for (const QVariant& item : value.toList()) {
            plist_t child = toNode(item);
            if (!child)
                return nullptr;
            plist_array_append_item(array.get(), child);
        }
        return array.release();
    }
    case QMetaType::QVariantMap: {
        PlistPtr dict(plist_new_dict());
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            plist_t child = toNode(it.value());
            if (!child)
                return nullptr;
            // Keys are written as UTF-8, and the dictionary takes ownership of the child node.
            plist_dict_set_item(dict.get(), it.key().toUtf8().constData(), child);
        }
        return dict.release();
    }
    default:
        // A nested unsupported value fails the whole tree, through the nullptr checks of its
        // parents.
        qCWarning(lcPlist) << "A property list cannot hold a value of type" << value.typeName();
        return nullptr;
    }
}

QVariant fromNode(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_STRING: {
        char* s = nullptr;
        plist_get_string_val(node, &s);
        QString text = QString::fromUtf8(s);
        // libplist hands out an allocated copy of the string, which is released here once
        // converted.
        std::free(s);
        return text;
    }
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return bool(b);
    }
    case PLIST_UINT: {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        // Reinterpreted as signed, so a negative integer written by toNode reads back negative.
        return static_cast<qint64>(v);
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return d;
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // Sub-millisecond parts are dropped: 500999 microseconds add 500 ms.
        const qint64 ms = (qint64(sec) + kPlistEpochOffsetSecs) * 1000 + usec / 1000;
        return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    }
    case PLIST_DATA: {
        char* data = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &data, &length);
        QByteArray bytes(data, static_cast<qsizetype>(length));
        std::free(data);
        return bytes;
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t n = plist_array_get_size(node);
        for (uint32_t i = 0; i < n; ++i)
            list.append(fromNode(plist_array_get_item(node, i)));
        return list;
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            char* key = nullptr;
            plist_t child = nullptr;
            plist_dict_next_item(node, it, &key, &child);
            // A null child marks the end of the dictionary.
            if (!child)
                break;
            map.insert(QString::fromUtf8(key), fromNode(child));
            std::free(key);
        }
        std::free(it);
        return map;
    }
    case PLIST_UID: {
        uint64_t v = 0;
        plist_get_uid_val(node, &v);
        return static_cast<qint64>(v);
    }
    default:
        // Other node types read back as an invalid QVariant.
        return {};
    }
}

}  // namespace

std::optional<QByteArray> PropertyList::serialize(const QVariant& value, Format format)
{
    PlistPtr root(toNode(value));
    if (!root)
        return std::nullopt;
    char* out = nullptr;
    uint32_t length = 0;
    if (format == Format::Xml) {
        plist_to_xml(root.get(), &out, &length);
    } else {
        plist_to_bin(root.get(), &out, &length);
    }
    // Answers nothing when libplist produced no output.
    if (!out)
        return std::nullopt;
    QByteArray bytes(out, static_cast<qsizetype>(length));
    std::free(out);
    return bytes;
}

std::optional<QVariant> PropertyList::parse(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    // Binary property lists start with the bytes bplist00; any other input must at least begin
    // like XML text.
    const bool binary = bytes.startsWith("bplist00");
    // libplist's XML reader trusts its input to be well formed XML text; refuse anything else.
    if (!binary && !bytes.trimmed().startsWith('<'))
        return std::nullopt;
    plist_t root = nullptr;
    if (binary)
        plist_from_bin(bytes.constData(), static_cast<uint32_t>(bytes.size()), &root);
    else
        plist_from_xml(bytes.constData(), static_cast<uint32_t>(bytes.size()), &root);
    if (!root)
        return std::nullopt;
    // fromNode builds self-contained Qt values, so the tree is freed when the guard goes out of
    // scope.
    PlistPtr guard(root);
    return fromNode(root);
}
