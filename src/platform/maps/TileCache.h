#pragma once
#include <QByteArray>
#include <QCache>
#include <QHash>
#include <QPixmap>
#include <QString>

#include <list>
#include <optional>

/// The map tiles already fetched, kept within two size budgets: decoded pictures in memory and
/// the fetched files on disk (<folder>/<key>.png, where a key is "server/zoom/x/y"). Both drop
/// their least recently used tiles first once over budget. On disk, a file's access time says
/// when it was last used (set on every read, so it does not hang on the file system's atime
/// policy); tiles held in memory count as in use. The folder is read once, at the first store()
/// or diskBytes() (find() reads single files but never the folder), into a list of the files by
/// last use, which every later read, write and removal keeps up to date: a full cache drops its
/// oldest files without reading the folder again. A file older than the freshness limit is
/// fetched again. The tiles say where the user looked: the folders are this account's only
/// (0700), the files 0600. One cache per folder: two over the same folder would each count only
/// their own files and together pass the budget (MapView::tileCache() is the maps' one cache).
/// Main thread only.
class TileCache {
public:
    /// `diskBudgetBytes` 0 keeps nothing on disk.
    TileCache(const QString& folder, qint64 memoryBudgetBytes, qint64 diskBudgetBytes, int freshDays);

    /// The tile under `key`: none when it must be fetched.
    std::optional<QPixmap> find(const QString& key);
    /// Keeps a fetched tile: `picture` in memory, `bytes` (the file as fetched) on disk.
    void store(const QString& key, const QPixmap& picture, const QByteArray& bytes);

    qint64 memoryBytes() const { return memory_.totalCost(); }
    /// What the tile files take on disk, as this cache counts them.
    qint64 diskBytes();
    /// How many times the folder was read (tests: once for the cache's life).
    int folderScans() const { return folderScans_; }

private:
    struct DiskTile {
        QString key;
        qint64 size = 0;
    };
    using DiskTiles = std::list<DiskTile>;

    QString filePath(const QString& key) const;
    void keepInMemory(const QString& key, const QPixmap& picture);
    /// Reads the folder into the list by last use, the first time only.
    void scanDiskOnce();
    bool diskScanned() const { return folderScans_ > 0; }
    /// `key`'s file (of `size` bytes) was just used or written: it becomes the most recent.
    void markUsedOnDisk(const QString& key, qint64 size);
    void forgetOnDisk(const QString& key);
    void trimDisk();

    QString folder_;
    qint64 diskBudgetBytes_;
    int freshDays_;
    QCache<QString, QPixmap> memory_;  // cost: bytes of the decoded picture
    int folderScans_ = 0;
    qint64 diskBytes_ = 0;
    DiskTiles diskByUse_;  // least recently used first
    QHash<QString, DiskTiles::iterator> diskTiles_;
};
