#include "platform/maps/TileCache.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>

#include "platform/foundation/FileSystem.h"

Q_LOGGING_CATEGORY(lcTileCache, "sonarium.platform.maps.tiles")

TileCache::TileCache(const QString& folder, qint64 memoryBudgetBytes, qint64 diskBudgetBytes, int freshDays)
    : folder_(folder), diskBudgetBytes_(diskBudgetBytes), freshDays_(freshDays)
{
    memory_.setMaxCost(qsizetype(std::max<qint64>(memoryBudgetBytes, 0)));
}

QString TileCache::filePath(const QString& key) const
{
    return folder_ + QLatin1Char('/') + key + QStringLiteral(".png");
}

std::optional<QPixmap> TileCache::find(const QString& key)
{
    if (const QPixmap* known = memory_.object(key))
        return *known;
    if (diskBudgetBytes_ <= 0)
        return std::nullopt;
    const QString path = filePath(key);
    const QFileInfo file(path);
    if (!file.exists())
        return std::nullopt;
    QPixmap fromDisk;
    if (file.lastModified().daysTo(QDateTime::currentDateTime()) >= freshDays_ || !fromDisk.load(path)) {
        if (diskBytes_ >= 0)
            diskBytes_ -= file.size();
        QFile::remove(path);  // stale or unreadable: fetched again
        return std::nullopt;
    }
    QFile used(path);
    if (used.open(QIODevice::ReadWrite))
        used.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileAccessTime);
    keepInMemory(key, fromDisk);
    return fromDisk;
}

void TileCache::store(const QString& key, const QPixmap& picture, const QByteArray& bytes)
{
    keepInMemory(key, picture);
    if (diskBudgetBytes_ <= 0)
        return;
    const QString path = filePath(key);
    const qint64 counted = diskBytes();           // before the write, which it then adds
    const qint64 replaced = QFileInfo(path).size();  // 0 for a new tile
    if (!FileSystem::writeFileAtomically(path, bytes, false)) {
        qCWarning(lcTileCache) << "Map tile" << key << "not kept on disk";
        return;
    }
    diskBytes_ = counted + bytes.size() - replaced;
    trimDisk();
}

void TileCache::storeFailure(const QString& key)
{
    memory_.insert(key, new QPixmap(), 1);
}

void TileCache::keepInMemory(const QString& key, const QPixmap& picture)
{
    const qint64 cost = std::max<qint64>(1, qint64(picture.width()) * picture.height() * std::max(picture.depth(), 8) / 8);
    memory_.insert(key, new QPixmap(picture), qsizetype(cost));  // over the whole budget: not kept
}

qint64 TileCache::diskBytes()
{
    if (diskBytes_ < 0) {
        diskBytes_ = 0;
        QDirIterator files(folder_, {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext())
            diskBytes_ += files.nextFileInfo().size();
    }
    return diskBytes_;
}

void TileCache::trimDisk()
{
    if (diskBytes() <= diskBudgetBytes_)
        return;
    struct TileFile {
        QString path;
        bool inMemory = false;
        QDateTime lastUsed;
        qint64 size = 0;
    };
    QList<TileFile> files;
    const QString prefix = folder_ + QLatin1Char('/');
    QDirIterator found(folder_, {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (found.hasNext()) {
        const QFileInfo info = found.nextFileInfo();
        const QString key = info.filePath().mid(prefix.size()).chopped(4);
        files.append({info.filePath(), memory_.contains(key), info.lastRead(), info.size()});
    }
    // Least recently used first: tiles not in memory, then by when they were last read.
    std::sort(files.begin(), files.end(), [](const TileFile& a, const TileFile& b) {
        return a.inMemory != b.inMemory ? !a.inMemory : a.lastUsed < b.lastUsed;
    });
    diskBytes_ = 0;
    for (const TileFile& file : files)
        diskBytes_ += file.size;
    for (const TileFile& file : files) {
        if (diskBytes_ <= diskBudgetBytes_)
            break;
        if (QFile::remove(file.path))
            diskBytes_ -= file.size;
    }
}
