/*
 * Keeps fetched map tiles in two tiers: a QCache of decoded pixmaps costed in bytes, and PNG files
 * tracked by a list ordered by use plus a hash from key to list position. find() tries memory,
 * then the file, and promotes a disk hit into memory; store() writes both tiers, then trims the
 * disk.
 */
#include "platform/maps/TileCache.h"

#include <QDateTime>
#include <QDir>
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
    // Freshness counts from the file's modification time, when it was fetched, not from its last
    // use: with freshDays_ 7, a file written seven or more days ago is dropped even if it was read
    // yesterday.
    if (file.lastModified().daysTo(QDateTime::currentDateTime()) >= freshDays_ || !fromDisk.load(path)) {
        QFile::remove(path);  // stale or unreadable: fetched again
        forgetOnDisk(key);
        return std::nullopt;
    }
    // The file is opened only so its access time can be set; that time is the last-use order the
    // folder scan sorts by.
    QFile used(path);
    if (used.open(QIODevice::ReadWrite))
        used.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileAccessTime);
    markUsedOnDisk(key, file.size());
    keepInMemory(key, fromDisk);
    return fromDisk;
}

void TileCache::store(const QString& key, const QPixmap& picture, const QByteArray& bytes)
{
    keepInMemory(key, picture);
    if (diskBudgetBytes_ <= 0)
        return;
    // Scanning before the write means the count already holds the older files, so the new file is
    // added once and trimDisk() sees the full total.
    scanDiskOnce();
    if (!FileSystem::writeFileAtomically(filePath(key), bytes, true)) {  // missing folders: 0700
        qCWarning(lcTileCache) << "Map tile" << key << "not kept on disk";
        return;
    }
    markUsedOnDisk(key, bytes.size());
    trimDisk();
}

void TileCache::keepInMemory(const QString& key, const QPixmap& picture)
{
    // Bytes of the decoded picture, at least one byte per pixel and at least 1 in all: a 256 by
    // 256 tile of depth 32 costs 256*256*32/8 = 262144.
    const qint64 cost = std::max<qint64>(1, qint64(picture.width()) * picture.height() * std::max(picture.depth(), 8) / 8);
    memory_.insert(key, new QPixmap(picture), qsizetype(cost));  // over the whole budget: not kept
}

qint64 TileCache::diskBytes()
{
    scanDiskOnce();
    return diskBytes_;
}

void TileCache::scanDiskOnce()
{
    if (diskScanned())
        return;
    // Counted before the loop because markUsedOnDisk() records nothing while no scan has been
    // counted.
    ++folderScans_;
    // A folder left by an earlier version may be open to others: the tiles say where the user looked.
    if (QFileInfo(folder_).isDir())
        QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    struct FoundTile {
        DiskTile tile;
        QDateTime lastUsed;
    };
    QList<FoundTile> found;
    const QString prefix = folder_ + QLatin1Char('/');
    QDirIterator files(folder_, {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo info = files.nextFileInfo();
        // The key is the path below the folder without the four characters of ".png".
        found.append({{info.filePath().mid(prefix.size()).chopped(4), info.size()}, info.lastRead()});
    }
    // Oldest read first, so appending each in turn leaves the least recently used at the list's
    // front.
    std::sort(found.begin(), found.end(), [](const FoundTile& a, const FoundTile& b) { return a.lastUsed < b.lastUsed; });
    for (const FoundTile& file : found)
        markUsedOnDisk(file.tile.key, file.tile.size);
}

void TileCache::markUsedOnDisk(const QString& key, qint64 size)
{
    if (!diskScanned())
        return;  // the scan reads it with the rest
    forgetOnDisk(key);
    diskTiles_.insert(key, diskByUse_.insert(diskByUse_.end(), DiskTile{key, size}));
    diskBytes_ += size;
}

void TileCache::forgetOnDisk(const QString& key)
{
    const auto known = diskTiles_.constFind(key);
    if (known == diskTiles_.constEnd())
        return;
    diskBytes_ -= (*known)->size;
    diskByUse_.erase(*known);
    diskTiles_.erase(known);
}

void TileCache::trimDisk()
{
    // Least recently used first: tiles not in memory, then, if that is not enough, any.
    for (const bool evenInMemory : {false, true}) {
        // Stops once the count is within budget; an entry leaves the count when its file is
        // removed or already gone, and is stepped over when removal fails and the file remains.
        for (auto tile = diskByUse_.begin(); tile != diskByUse_.end() && diskBytes_ > diskBudgetBytes_;) {
            const QString path = filePath(tile->key);
            if ((!evenInMemory && memory_.contains(tile->key)) || (!QFile::remove(path) && QFileInfo::exists(path))) {
                ++tile;
                continue;
            }
            diskBytes_ -= tile->size;
            diskTiles_.remove(tile->key);
            tile = diskByUse_.erase(tile);
        }
    }
}
