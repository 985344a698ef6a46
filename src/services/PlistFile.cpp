/*
 * Reads and writes string-keyed dictionaries as XML property-list files. Saving serialises through
 * PropertyList and hands the bytes to FileSystem's atomic write. Reading answers an empty map for
 * a file that is absent, cannot be opened, or parses to anything other than a dictionary.
 */
#include "services/PlistFile.h"

#include <QFile>
#include <QLoggingCategory>

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/PropertyList.h"

namespace {
Q_LOGGING_CATEGORY(lcPlistFile, "sonarium.app.plistfile")
}

bool PlistFile::saveToPlistFileAtPath(const QVariantMap& dictionary, const QString& path)
{
    const auto bytes = PropertyList::serialize(dictionary, PropertyList::Format::Xml);
    if (!bytes) {
        qCWarning(lcPlistFile) << "cannot serialise the dictionary for" << path;
        return false;
    }
    return FileSystem::writeFileAtomically(path, *bytes);
}

QVariantMap PlistFile::dictionaryWithPlistFileAtPath(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    // A file that exists but cannot be opened takes the same path as one that does not parse: it
    // is logged and answered empty.
    const auto parsed = file.open(QIODevice::ReadOnly) ? PropertyList::parse(file.readAll()) : std::nullopt;
    if (!parsed || parsed->typeId() != QMetaType::QVariantMap) {
        qCWarning(lcPlistFile) << "ignoring unreadable property list" << path;
        return {};
    }
    return parsed->toMap();
}
