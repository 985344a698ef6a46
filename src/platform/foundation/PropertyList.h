#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

// Conversion between Qt values and property lists (libplist).
// Supported value types: QString, bool, integers (stored as 64-bit), double, QDateTime,
// QByteArray (data), QVariantList (array) and QVariantMap (dictionary), nested freely.
// Any thread; no shared state.
namespace PropertyList {

enum class Format { Xml, Binary };

/// Serialises `value`; answers nothing when it holds a type a property list cannot carry.
std::optional<QByteArray> serialize(const QVariant& value, Format format = Format::Xml);

/// Parses XML or binary property-list bytes; answers nothing for malformed input.
std::optional<QVariant> parse(const QByteArray& bytes);

}  // namespace PropertyList
