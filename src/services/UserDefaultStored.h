#pragma once
#include <QString>

#include <concepts>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/KeyedArchive.h"

// Model objects kept as keyed archives in the standard user-defaults store. Each stored class
// names its key with a static userDefaultsKey() (its class name unless it has its own) and is
// registered with ArchiveRegistry. Main thread only (as the models that use them).

template <class T>
concept UserDefaultStored = std::derived_from<T, Archivable> && requires {
    { T::userDefaultsKey() } -> std::convertible_to<QString>;
};

namespace UserDefaultStorage {

/// Archives `object` under `key` and synchronises the store.
void saveArchivedObject(const Archivable& object, const QString& key);
/// The object archived under `key`; nullptr when nothing usable is stored.
std::shared_ptr<Archivable> loadArchivedObject(const QString& key);

/// Archives every element as one array under `key` and synchronises. Stores nothing (and keeps
/// what was stored) when an element is missing (null).
void saveArrayWithKey(const std::vector<const Archivable*>& objects, const QString& key);
/// The array stored under `key`; nothing when no array is stored. Elements whose class cannot be
/// decoded are left out with a logged warning.
std::optional<std::vector<std::shared_ptr<Archivable>>> loadArrayWithKey(const QString& key);

}  // namespace UserDefaultStorage

/// Stores `object` under T::userDefaultsKey().
template <UserDefaultStored T>
void saveCustomObject(const T& object)
{
    UserDefaultStorage::saveArchivedObject(object, T::userDefaultsKey());
}

/// The T stored under T::userDefaultsKey(); nullptr when none or another class is stored.
template <UserDefaultStored T>
std::shared_ptr<T> loadCustomObject()
{
    return std::dynamic_pointer_cast<T>(UserDefaultStorage::loadArchivedObject(T::userDefaultsKey()));
}
