#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>

class KeyedEncoder;
class KeyedDecoder;

/// An object that can be stored as a keyed archive: a property-list dictionary of its fields,
/// tagged with its class name under "$class".
class Archivable {
public:
    virtual ~Archivable() = default;
    /// The name stored under "$class"; must be registered with ArchiveRegistry to decode.
    virtual QString archiveClassName() const = 0;
    virtual void encodeWithCoder(KeyedEncoder& coder) const = 0;
};

/// Writes one object's fields. Nested archivable objects become nested tagged dictionaries.
class KeyedEncoder {
public:
    void encode(const QString& key, const QVariant& value) { fields_.insert(key, value); }
    void encodeObject(const QString& key, const Archivable* object);
    void encodeObjects(const QString& key, const std::vector<const Archivable*>& objects);
    QVariantMap fields() const { return fields_; }

private:
    QVariantMap fields_;
};

/// Reads one object's fields; nested objects decode only when their class is allowed.
class KeyedDecoder {
public:
    KeyedDecoder(QVariantMap fields, QStringList allowedClasses)
        : fields_(std::move(fields)), allowed_(std::move(allowedClasses)) {}
    bool contains(const QString& key) const { return fields_.contains(key); }
    /// The classes nested objects may have (empty: every registered class).
    const QStringList& allowedClasses() const { return allowed_; }
    QVariant decode(const QString& key) const { return fields_.value(key); }
    QString decodeString(const QString& key) const { return fields_.value(key).toString(); }
    qint64 decodeInteger(const QString& key) const { return fields_.value(key).toLongLong(); }
    double decodeDouble(const QString& key) const { return fields_.value(key).toDouble(); }
    bool decodeBool(const QString& key) const { return fields_.value(key).toBool(); }
    std::shared_ptr<Archivable> decodeObject(const QString& key) const;
    std::vector<std::shared_ptr<Archivable>> decodeObjects(const QString& key) const;
    template <class T>
    std::shared_ptr<T> decodeObjectOfClass(const QString& key) const
    {
        return std::dynamic_pointer_cast<T>(decodeObject(key));
    }

private:
    QVariantMap fields_;
    QStringList allowed_;
};

/// The one registry of archivable classes. Register each class once (at start-up or in the
/// class's own translation unit) with a factory that builds it from a decoder; the factory
/// answers nullptr when the fields are unusable. Thread-safe.
namespace ArchiveRegistry {
using Factory = std::function<std::shared_ptr<Archivable>(const KeyedDecoder&)>;
void registerClass(const QString& className, Factory factory);
bool isRegistered(const QString& className);
}  // namespace ArchiveRegistry

/// Encodes and decodes whole archives (binary property-list bytes of the tagged dictionary).
namespace KeyedArchiver {
QByteArray archivedData(const Archivable& object);
/// The tagged dictionary without serialising it (for embedding in larger property lists).
QVariantMap archivedDictionary(const Archivable& object);

/// Decodes `data`; answers nullptr for bad bytes, a missing or unregistered "$class", or a class
/// (top-level or nested) not in `allowedClasses` (empty list: every registered class allowed).
std::shared_ptr<Archivable> unarchiveObject(const QByteArray& data, const QStringList& allowedClasses = {});
std::shared_ptr<Archivable> unarchiveDictionary(const QVariantMap& dict, const QStringList& allowedClasses = {});

template <class T>
std::shared_ptr<T> unarchiveObjectOfClass(const QByteArray& data, const QStringList& allowedClasses = {})
{
    return std::dynamic_pointer_cast<T>(unarchiveObject(data, allowedClasses));
}
}  // namespace KeyedArchiver
