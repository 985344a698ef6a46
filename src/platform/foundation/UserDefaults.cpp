#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/PropertyList.h"

Q_LOGGING_CATEGORY(lcDefaults, "sonarium.defaults")

namespace {

constexpr int kFlushDelayMs = 250;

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

std::optional<QVariantMap> readStore(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto parsed = PropertyList::parse(file.readAll());
    if (!parsed || parsed->metaType().id() != QMetaType::QVariantMap)
        return std::nullopt;
    return parsed->toMap();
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
    : QObject(parent), filePath_(filePath)
{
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
    if (auto stored = readStore(filePath_)) {
        values_ = *stored;
        return;
    }
    const QString aside = filePath_ + QStringLiteral(".corrupt-")
                          + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    qCCritical(lcDefaults) << "Settings file" << filePath_ << "is unreadable; moved aside to" << aside;
    QFile::rename(filePath_, aside);
    if (auto backup = readStore(filePath_ + QStringLiteral(".bak"))) {
        qCWarning(lcDefaults) << "Settings restored from the backup" << filePath_ + QStringLiteral(".bak");
        values_ = *backup;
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
    if (v.metaType().id() == QMetaType::Double)
        return static_cast<qint64>(v.toDouble());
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
    QMetaObject::invokeMethod(this, [this] {
        if (!flushTimer_.isActive())
            flushTimer_.start();
    }, Qt::AutoConnection);
}

bool UserDefaults::synchronize()
{
    QMutexLocker writeLock(&writeMutex_);
    QVariantMap snapshot;
    {
        QMutexLocker lock(&mutex_);
        if (!dirty_)
            return true;
        snapshot = values_;
        dirty_ = false;
    }
    const auto bytes = PropertyList::serialize(snapshot, PropertyList::Format::Xml);
    bool ok = bytes.has_value();
    if (ok) {
        const QString backup = filePath_ + QStringLiteral(".bak");
        if (QFile::exists(filePath_) && readStore(filePath_)) {
            QFile::remove(backup);
            QFile::copy(filePath_, backup);
        }
        ok = FileSystem::writeFileAtomically(filePath_, *bytes, true);
    }
    if (!ok) {
        qCCritical(lcDefaults) << "Could not save settings to" << filePath_;
        QMutexLocker lock(&mutex_);
        dirty_ = true;
    }
    return ok;
}

QVariantMap UserDefaults::dictionaryRepresentation() const
{
    QMutexLocker lock(&mutex_);
    return values_;
}
