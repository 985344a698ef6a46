#pragma once
#include <QByteArray>
#include <QCache>
#include <QPixmap>
#include <QString>

#include <optional>

/// The map tiles already fetched, kept within two size budgets: decoded pictures in memory and
/// the fetched files on disk (<folder>/<key>.png, where a key is "server/zoom/x/y"). Both drop
/// their least recently used tiles first once over budget. On disk, a file's access time says
/// when it was last used (set on every read, so it does not hang on the file system's atime
/// policy); tiles held in memory count as in use. A file older than the freshness limit is
/// fetched again. A tile that could not be fetched is remembered in memory only, so it is not
/// asked for again while it stays there.
/// Main thread only.
class TileCache {
public:
    /// `diskBudgetBytes` 0 keeps nothing on disk.
    TileCache(const QString& folder, qint64 memoryBudgetBytes, qint64 diskBudgetBytes, int freshDays);

    /// The tile under `key`: none when it must be fetched; a null picture for a tile that could
    /// not be fetched.
    std::optional<QPixmap> find(const QString& key);
    /// Keeps a fetched tile: `picture` in memory, `bytes` (the file as fetched) on disk.
    void store(const QString& key, const QPixmap& picture, const QByteArray& bytes);
    /// Remembers that `key` could not be fetched.
    void storeFailure(const QString& key);

    qint64 memoryBytes() const { return memory_.totalCost(); }
    /// What the tile files take on disk, as this cache counts them.
    qint64 diskBytes();

private:
    QString filePath(const QString& key) const;
    void keepInMemory(const QString& key, const QPixmap& picture);
    void trimDisk();

    QString folder_;
    qint64 diskBudgetBytes_;
    int freshDays_;
    QCache<QString, QPixmap> memory_;  // cost: bytes of the decoded picture
    qint64 diskBytes_ = -1;            // -1: not counted yet
};
