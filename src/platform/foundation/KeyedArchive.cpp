/*
 * Turns Archivable objects into property-list dictionaries tagged with "$class", and turns those
 * dictionaries back into objects. Encoding has the object fill a KeyedEncoder, then adds the tag;
 * whole archives are also serialised to binary. Decoding parses the bytes and checks the tag
 * against the allowed list. It then finds the class's factory in a mutex-guarded registry and
 * hands it a KeyedDecoder carrying the same list, so nested objects face the same check.
 */
#include "platform/foundation/KeyedArchive.h"

#include <QHash>
#include <QLoggingCategory>
#include <QMutex>

#include "platform/foundation/PropertyList.h"

Q_LOGGING_CATEGORY(lcArchive, "sonarium.archive")

namespace {

const QString kClassKey = QStringLiteral("$class");

struct Registry {
    QMutex mutex;
    QHash<QString, ArchiveRegistry::Factory> factories;
};
Registry& registry()
{
    // A function-local static is built on first call, so registering from other translation units'
    // static initialisers does not depend on initialisation order.
    static Registry r;
    return r;
}

bool isTaggedDictionary(const QVariant& v)
{
    // Only a map holding "$class" counts; a list, a string or an untagged map is skipped by the
    // decoders.
    return v.metaType().id() == QMetaType::QVariantMap && v.toMap().contains(kClassKey);
}

}  // namespace

void ArchiveRegistry::registerClass(const QString& className, Factory factory)
{
    QMutexLocker lock(&registry().mutex);
    registry().factories.insert(className, std::move(factory));
}

bool ArchiveRegistry::isRegistered(const QString& className)
{
    QMutexLocker lock(&registry().mutex);
    return registry().factories.contains(className);
}

void KeyedEncoder::encodeObject(const QString& key, const Archivable* object)
{
    // A null object writes no key at all, so decoding that key later gives nullptr.
    if (object)
        fields_.insert(key, KeyedArchiver::archivedDictionary(*object));
}

void KeyedEncoder::encodeObjects(const QString& key, const std::vector<const Archivable*>& objects)
{
    QVariantList list;
    for (const Archivable* object : objects) {
        // Null entries are dropped, so the stored list can be shorter than `objects`.
        if (object)
            list.append(KeyedArchiver::archivedDictionary(*object));
    }
    fields_.insert(key, list);
}

std::shared_ptr<Archivable> KeyedDecoder::decodeObject(const QString& key) const
{
    const QVariant v = fields_.value(key);
    if (!isTaggedDictionary(v))
        return nullptr;
    return KeyedArchiver::unarchiveDictionary(v.toMap(), allowed_);
}

std::vector<std::shared_ptr<Archivable>> KeyedDecoder::decodeObjects(const QString& key) const
{
    std::vector<std::shared_ptr<Archivable>> out;
    for (const QVariant& item : fields_.value(key).toList()) {
        if (!isTaggedDictionary(item))
            continue;
        // Items that fail to decode are left out rather than kept as nulls.
        if (auto object = KeyedArchiver::unarchiveDictionary(item.toMap(), allowed_))
            out.push_back(std::move(object));
    }
    return out;
}

QVariantMap KeyedArchiver::archivedDictionary(const Archivable& object)
{
    KeyedEncoder coder;
    object.encodeWithCoder(coder);
    QVariantMap dict = coder.fields();
    // Inserted after the fields, so the tag replaces any field the object encoded under "$class".
    dict.insert(kClassKey, object.archiveClassName());
    return dict;
}

QByteArray KeyedArchiver::archivedData(const Archivable& object)
{
    const auto bytes = PropertyList::serialize(archivedDictionary(object), PropertyList::Format::Binary);
    if (!bytes) {
        qCWarning(lcArchive) << "Could not archive an object of class" << object.archiveClassName();
        return {};
    }
    return *bytes;
}

std::shared_ptr<Archivable> KeyedArchiver::unarchiveDictionary(const QVariantMap& dict,
                                                               const QStringList& allowedClasses)
{
    const QString className = dict.value(kClassKey).toString();
    if (className.isEmpty())
        return nullptr;
    if (!allowedClasses.isEmpty() && !allowedClasses.contains(className)) {
        qCWarning(lcArchive) << "Refused to decode class" << className << "(not allowed here)";
        return nullptr;
    }
    ArchiveRegistry::Factory factory;
    {
        QMutexLocker lock(&registry().mutex);
        factory = registry().factories.value(className);
    }
    if (!factory) {
        qCWarning(lcArchive) << "Refused to decode unregistered class" << className;
        return nullptr;
    }
    return factory(KeyedDecoder(dict, allowedClasses));
}

std::shared_ptr<Archivable> KeyedArchiver::unarchiveObject(const QByteArray& data,
                                                           const QStringList& allowedClasses)
{
    const auto parsed = PropertyList::parse(data);
    if (!parsed || !isTaggedDictionary(*parsed))
        return nullptr;
    return unarchiveDictionary(parsed->toMap(), allowedClasses);
}
