#include "platform/foundation/UserDefaults.h"

#include <cmath>
#include <limits>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/PropertyList.h"

Q_LOGGING_CATEGORY(lcDefaults, "sonarium.defaults")

namespace {

constexpr int kFlushDelayMs = 250;

/// Makes `backup` the current `file`. A second name for the same data (a hard link, put in
/// place by a rename) costs no copy; the atomic write that follows gives `file` new data and
/// leaves the backup as it was. Where links are refused, the data is copied.
void keepAsBackup(const QString& file, const QString& backup)
{
    const QByteArray source = QFile::encodeName(file);
    const QByteArray linked = QFile::encodeName(backup + QStringLiteral(".new"));
    ::unlink(linked.constData());
    if (::link(source.constData(), linked.constData()) == 0
        && ::rename(linked.constData(), QFile::encodeName(backup).constData()) == 0)
        return;
    ::unlink(linked.constData());
    QFile::remove(backup);
    QFile::copy(file, backup);
}

std::unique_ptr<UserDefaults>& standardSlot()
{
    static std::unique_ptr<UserDefaults> instance;
    return instance;
}
QMutex& standardMutex()
{
    static QMutex mutex;
    return mutex;
}

/// The read-again merges by key, for every store; guarded by readAgainMergesMutex().
QHash<QString, UserDefaults::ReadAgainMerge>& readAgainMerges()
{
    static QHash<QString, UserDefaults::ReadAgainMerge> merges;
    return merges;
}
QMutex& readAgainMergesMutex()
{
    static QMutex mutex;
    return mutex;
}

// Brings a value to the types a property list reads back (64-bit integers, doubles, lists,
// maps), so a value reads the same before and after a relaunch. Answers nothing for types a
// property list cannot hold.
std::optional<QVariant> normalized(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::QByteArray:
    case QMetaType::Double:
        return value;
    case QMetaType::QDateTime:
        return QVariant(value.toDateTime().toUTC());
    case QMetaType::Float:
        return QVariant(value.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return QVariant(value.toLongLong());
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        QVariantList out;
        for (const QVariant& item : value.toList()) {
            auto n = normalized(item);
            if (!n)
                return std::nullopt;
            out.append(*n);
        }
        return QVariant(out);
    }
    case QMetaType::QVariantMap: {
        QVariantMap out;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            auto n = normalized(it.value());
            if (!n)
                return std::nullopt;
            out.insert(it.key(), *n);
        }
        return QVariant(out);
    }
    default:
        return std::nullopt;
    }
}

/// What reading a settings file gave: its values, a file that could not be opened or read
/// (permissions, a transient error: the file may be fine), or bytes that do not parse (corrupt).
struct StoreRead {
    enum class Status { Loaded, CannotRead, Corrupt } status;
    QVariantMap values;
    QString error;
};

StoreRead readStore(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {StoreRead::Status::CannotRead, {}, file.errorString()};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {StoreRead::Status::CannotRead, {}, file.errorString()};
    const auto parsed = PropertyList::parse(bytes);
    if (!parsed || parsed->metaType().id() != QMetaType::QVariantMap)
        return {StoreRead::Status::Corrupt, {}, QStringLiteral("not a property-list dictionary")};
    return {StoreRead::Status::Loaded, parsed->toMap(), {}};
}

}  // namespace

UserDefaults& UserDefaults::standard()
{
    QMutexLocker lock(&standardMutex());
    auto& slot = standardSlot();
    if (!slot) {
        const QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                             + QStringLiteral("/Preferences/com.sonarium.app.plist");
        slot = std::make_unique<UserDefaults>(path);
    }
    return *slot;
}

void UserDefaults::resetStandardForTesting()
{
    QMutexLocker lock(&standardMutex());
    standardSlot().reset();
}

UserDefaults::UserDefaults(const QString& filePath, QObject* parent)
    : QObject(parent), filePath_(filePath), flushTimer_(this)
{
    // The flush timer needs a thread whose event loop outlives the writers: a worker that makes
    // the store first may end at once, or never run a loop (a pool thread). A store without a
    // parent therefore belongs to the main thread, whichever thread made it.
    auto* app = QCoreApplication::instance();
    if (app && !parent && thread() != app->thread())
        moveToThread(app->thread());
    flushTimer_.setSingleShot(true);
    flushTimer_.setInterval(kFlushDelayMs);
    connect(&flushTimer_, &QTimer::timeout, this, [this] { synchronize(); });
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { synchronize(); });
    load();
}

UserDefaults::~UserDefaults()
{
    synchronize();
}

void UserDefaults::load()
{
    if (!QFile::exists(filePath_))
        return;
    const StoreRead stored = readStore(filePath_);
    if (stored.status == StoreRead::Status::Loaded) {
        values_ = stored.values;
        return;
    }
    if (stored.status == StoreRead::Status::CannotRead) {
        // The file may be whole: leave it where it is and write nothing over it until it reads.
        qCCritical(lcDefaults) << "Settings file" << filePath_ << "cannot be read (" << stored.error
                               << "); left in place, defaults in use until it can be read";
        fileUnreadable_ = true;
        return;
    }
    const QString aside = filePath_ + QStringLiteral(".corrupt-")
                          + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    qCCritical(lcDefaults) << "Settings file" << filePath_ << "is unreadable; moved aside to" << aside;
    QFile::rename(filePath_, aside);
    const StoreRead backup = readStore(filePath_ + QStringLiteral(".bak"));
    if (backup.status == StoreRead::Status::Loaded) {
        qCWarning(lcDefaults) << "Settings restored from the backup" << filePath_ + QStringLiteral(".bak");
        values_ = backup.values;
        dirty_ = true;
    }
}

QVariant UserDefaults::objectForKey(const QString& key) const
{
    QMutexLocker lock(&mutex_);
    auto it = values_.constFind(key);
    if (it != values_.cend())
        return *it;
    return defaults_.value(key);
}

QString UserDefaults::stringForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    return v.metaType().id() == QMetaType::QString ? v.toString() : QString();
}

qint64 UserDefaults::integerForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    if (v.metaType().id() == QMetaType::Double) {
        // A stored real outside the integer range (or NaN) would make the cast undefined.
        const double real = v.toDouble();
        if (std::isnan(real))
            return 0;
        if (real >= 9223372036854775807.0)
            return std::numeric_limits<qint64>::max();
        if (real <= -9223372036854775808.0)
            return std::numeric_limits<qint64>::min();
        return static_cast<qint64>(real);
    }
    return v.toLongLong();
}

double UserDefaults::doubleForKey(const QString& key) const
{
    return objectForKey(key).toDouble();
}

bool UserDefaults::boolForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    if (v.metaType().id() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        return s == QLatin1String("yes") || s == QLatin1String("true") || s.toLongLong() != 0;
    }
    return v.toBool();
}

QByteArray UserDefaults::dataForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    return v.metaType().id() == QMetaType::QByteArray ? v.toByteArray() : QByteArray();
}

QVariantList UserDefaults::arrayForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    return v.metaType().id() == QMetaType::QVariantList ? v.toList() : QVariantList();
}

QVariantMap UserDefaults::dictionaryForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    return v.metaType().id() == QMetaType::QVariantMap ? v.toMap() : QVariantMap();
}

QVariant UserDefaults::validatedObjectForKey(const QString& key, const std::function<bool(const QVariant&)>& isUsable,
                                             const QVariant& fallback)
{
    const QVariant value = objectForKey(key);
    if (!value.isValid())
        return fallback;
    if (isUsable(value))
        return value;
    qCWarning(lcDefaults) << "Stored setting" << key << "holds the unusable value" << value << "; using"
                          << fallback << "and storing it in its place";
    setObject(fallback, key);
    return fallback;
}

bool UserDefaults::hasStoredValue(const QString& key) const
{
    QMutexLocker lock(&mutex_);
    return values_.contains(key);
}

void UserDefaults::setObject(const QVariant& value, const QString& key)
{
    {
        QMutexLocker lock(&mutex_);
        if (!value.isValid()) {
            if (values_.remove(key) == 0)
                return;
        } else {
            const auto n = normalized(value);
            if (!n) {
                qCWarning(lcDefaults) << "Refused to store key" << key << "of type" << value.typeName();
                return;
            }
            auto it = values_.find(key);
            if (it != values_.end() && *it == *n)
                return;
            values_.insert(key, *n);
        }
        dirty_ = true;
    }
    scheduleFlush();
    emit valueChanged(key);
}

void UserDefaults::setReadAgainMerge(const QString& key, ReadAgainMerge merge)
{
    QMutexLocker lock(&readAgainMergesMutex());
    readAgainMerges().insert(key, std::move(merge));
}

void UserDefaults::registerDefaults(const QVariantMap& defaults)
{
    QMutexLocker lock(&mutex_);
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it) {
        if (const auto n = normalized(it.value()))
            defaults_.insert(it.key(), *n);
        else
            qCWarning(lcDefaults) << "Refused default for key" << it.key();
    }
}

void UserDefaults::scheduleFlush()
{
    // One request in flight at a time: a worker that files several keys at once (the dose
    // store, twice a second while measuring) wakes the store's thread once, not once per key.
    // A write after the request ran asks again; one before it is flushed by the timer it starts.
    if (flushRequested_.exchange(true, std::memory_order_acq_rel))
        return;
    QMetaObject::invokeMethod(this, [this] {
        flushRequested_.store(false, std::memory_order_release);
        if (!flushTimer_.isActive())
            flushTimer_.start();
    }, Qt::AutoConnection);
}

bool UserDefaults::synchronize()
{
    QMutexLocker writeLock(&writeMutex_);
    QVariantMap snapshot;
    QStringList readAgainKeys;
    {
        QMutexLocker lock(&mutex_);
        if (!dirty_)
            return true;
        if (fileUnreadable_ && !adoptFileThatReadsAgain(readAgainKeys))
            return false;
        snapshot = values_;
        dirty_ = false;
    }
    const auto bytes = PropertyList::serialize(snapshot, PropertyList::Format::Xml);
    bool ok = bytes.has_value();
    if (ok) {
        // The file this store wrote last is known to be good; any other is read first, so a
        // corrupt file never replaces the backup.
        const std::optional<StoredFileIdentity> current = storedFileIdentity(filePath_);
        if (current && (current == lastWritten_ || readStore(filePath_).status == StoreRead::Status::Loaded))
            keepAsBackup(filePath_, filePath_ + QStringLiteral(".bak"));
        ok = FileSystem::writeFileAtomically(filePath_, *bytes, true);
        lastWritten_ = ok ? storedFileIdentity(filePath_) : std::nullopt;
    }
    if (!ok) {
        qCCritical(lcDefaults) << "Could not save settings to" << filePath_;
        QMutexLocker lock(&mutex_);
        dirty_ = true;
    }
    writeLock.unlock();  // a listener may write and synchronise again
    for (const QString& key : std::as_const(readAgainKeys))
        emit valueChanged(key);
    return ok;
}

std::optional<UserDefaults::StoredFileIdentity> UserDefaults::storedFileIdentity(const QString& path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return StoredFileIdentity{uint64_t(status.st_dev), uint64_t(status.st_ino), int64_t(status.st_size),
                              int64_t(status.st_mtim.tv_sec), int64_t(status.st_mtim.tv_nsec)};
}

bool UserDefaults::adoptFileThatReadsAgain(QStringList& changedKeys)
{
    const StoreRead stored = readStore(filePath_);
    if (stored.status == StoreRead::Status::CannotRead) {
        qCCritical(lcDefaults) << "Settings file" << filePath_ << "still cannot be read (" << stored.error
                               << "); not writing over it";
        return false;
    }
    fileUnreadable_ = false;
    if (stored.status == StoreRead::Status::Corrupt) {
        // Nothing to take back from it: this run's values replace it, the backup keeping the
        // last good one.
        qCCritical(lcDefaults) << "Settings file" << filePath_ << "reads again but is corrupt; this run's values replace it";
        return true;
    }
    // Readable now. This run began from defaults and rebuilt what it could (a record list
    // without names, say): what was stored is the better answer and wins for every key it
    // holds, unless the key's owner merges it with what this run added or changed since (a
    // record saved, one deleted); this run's values fill only the keys it lacks. The file as it
    // was is also kept aside, so the first write over it costs nothing.
    const QString aside = filePath_ + QStringLiteral(".unreadable-")
                          + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    if (!QFile::copy(filePath_, aside))
        qCWarning(lcDefaults) << "Could not keep the settings file that reads again aside as" << aside;
    qCWarning(lcDefaults) << "Settings file" << filePath_ << "reads again: its values come back (kept aside as" << aside << ")";
    QVariantMap merged = values_;
    for (auto it = stored.values.cbegin(); it != stored.values.cend(); ++it)
        merged.insert(it.key(), it.value());
    {
        QMutexLocker mergesLock(&readAgainMergesMutex());
        for (auto it = readAgainMerges().cbegin(); it != readAgainMerges().cend(); ++it) {
            if (!stored.values.contains(it.key()) && !values_.contains(it.key()))
                continue;
            if (const auto value = normalized(it.value()(stored.values, values_)))
                merged.insert(it.key(), *value);
        }
    }
    for (auto it = merged.cbegin(); it != merged.cend(); ++it)
        if (values_.value(it.key()) != it.value())
            changedKeys.append(it.key());
    values_ = merged;
    return true;
}

QVariantMap UserDefaults::dictionaryRepresentation() const
{
    QMutexLocker lock(&mutex_);
    return values_;
}
