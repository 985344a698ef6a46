/*
 * Writes archived objects, and arrays of them, to the standard user-defaults store and reads them
 * back. A single object is stored as one KeyedArchiver data blob. An array becomes a list of
 * archived dictionaries serialised as one binary property list. Every save synchronises the store,
 * and a failed archive or serialisation returns before writing, so the previous stored value
 * stays.
 */
#include "services/UserDefaultStored.h"

#include <QLoggingCategory>

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

namespace {
Q_LOGGING_CATEGORY(lcStored, "sonarium.app.stored")
}

void UserDefaultStorage::saveArchivedObject(const Archivable& object, const QString& key)
{
    const QByteArray data = KeyedArchiver::archivedData(object);
    // An empty archive counts as failure, so nothing is overwritten.
    if (data.isEmpty()) {
        qCWarning(lcStored) << "not storing" << key << "because it cannot be archived; the stored value stays";
        return;
    }
    UserDefaults& store = UserDefaults::standard();
    store.setObject(data, key);
    store.synchronize();
}

std::shared_ptr<Archivable> UserDefaultStorage::loadArchivedObject(const QString& key)
{
    const QByteArray data = UserDefaults::standard().dataForKey(key);
    // Empty data gives nullptr without calling the unarchiver.
    return data.isEmpty() ? nullptr : KeyedArchiver::unarchiveObject(data);
}

void UserDefaultStorage::saveArrayWithKey(const std::vector<const Archivable*>& objects, const QString& key)
{
    QVariantList archived;
    // A null element aborts the whole save before anything is written, so the stored array is
    // never partly replaced.
    for (const Archivable* object : objects) {
        if (!object) {
            qCWarning(lcStored) << "not storing the array" << key << "because it holds a missing element";
            return;
        }
        archived.append(KeyedArchiver::archivedDictionary(*object));
    }
    const auto data = PropertyList::serialize(archived, PropertyList::Format::Binary);
    if (!data) {
        qCWarning(lcStored) << "not storing the array" << key << "because it cannot be serialised";
        return;
    }
    UserDefaults& store = UserDefaults::standard();
    store.setObject(*data, key);
    store.synchronize();
}

std::optional<std::vector<std::shared_ptr<Archivable>>> UserDefaultStorage::loadArrayWithKey(const QString& key)
{
    const QByteArray data = UserDefaults::standard().dataForKey(key);
    // Empty data, a parse failure and a stored value that is not a list all give nullopt.
    const auto parsed = data.isEmpty() ? std::nullopt : PropertyList::parse(data);
    if (!parsed || parsed->typeId() != QMetaType::QVariantList)
        return std::nullopt;
    std::vector<std::shared_ptr<Archivable>> objects;
    // Undecodable elements are skipped, so the result can be shorter than the saved array; if
    // every element fails it is an empty vector, not nullopt.
    for (const QVariant& element : parsed->toList()) {
        if (auto object = KeyedArchiver::unarchiveDictionary(element.toMap()))
            objects.push_back(std::move(object));
        else
            qCWarning(lcStored) << "skipping an undecodable element of the array" << key;
    }
    return objects;
}
