// The tile cache keeps within its memory and disk budgets by dropping the least recently used
// tiles, with real files in a private folder: the folders and files are this account's only, and
// a full cache drops its oldest files without reading its folder again.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "platform/foundation/FileSystem.h"
#include "platform/maps/TileCache.h"

namespace {

constexpr int kCacheTestSide = 16;

QPixmap cacheTestPicture()
{
    QImage image(kCacheTestSide, kCacheTestSide, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    return QPixmap::fromImage(image);
}

qint64 cacheTestPictureBytes()
{
    const QPixmap picture = cacheTestPicture();
    return qint64(picture.width()) * picture.height() * picture.depth() / 8;
}

QByteArray cacheTestFile()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    cacheTestPicture().save(&buffer, "PNG");
    return bytes;
}

QStringList tileFilesIn(const QString& folder)
{
    QStringList keys;
    QDirIterator files(folder, {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        keys.append(files.next().mid(folder.size() + 1).chopped(4));
    keys.sort();
    return keys;
}

TEST(TileCache, MemoryKeepsTheRecentlyUsedTilesWithinItsBudget)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TileCache cache(folder.path(), 2 * cacheTestPictureBytes(), 0, 7);  // room for two, no disk
    cache.store("s/1/0/0", cacheTestPicture(), cacheTestFile());
    cache.store("s/1/0/1", cacheTestPicture(), cacheTestFile());
    ASSERT_TRUE(cache.find("s/1/0/0"));  // used again: now the most recent
    cache.store("s/1/1/0", cacheTestPicture(), cacheTestFile());

    EXPECT_LE(cache.memoryBytes(), 2 * cacheTestPictureBytes());
    EXPECT_TRUE(cache.find("s/1/0/0"));
    EXPECT_FALSE(cache.find("s/1/0/1")) << "the least recently used tile is dropped";
    EXPECT_TRUE(cache.find("s/1/1/0"));
    EXPECT_TRUE(tileFilesIn(folder.path()).isEmpty());
}

TEST(TileCache, DiskDropsTheLeastRecentlyReadFilesOnceOverItsBudget)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray file = cacheTestFile();
    // Two tiles fetched an hour ago by an earlier run.
    const QDateTime anHourAgo = QDateTime::currentDateTime().addSecs(-3600);
    for (const QString key : {"s/3/1/1", "s/3/1/2"}) {
        const QString path = folder.path() + "/" + key + ".png";
        ASSERT_TRUE(FileSystem::writeFileAtomically(path, file, false));
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadWrite));
        ASSERT_TRUE(written.setFileTime(anHourAgo, QFileDevice::FileAccessTime));
        ASSERT_TRUE(written.setFileTime(anHourAgo, QFileDevice::FileModificationTime));
    }
    // Nothing stays in memory, so every read goes to disk.
    TileCache cache(folder.path(), 0, 2 * file.size() + file.size() / 2, 7);
    ASSERT_TRUE(cache.find("s/3/1/1"));  // read now; the other one was last read an hour ago

    cache.store("s/3/2/2", cacheTestPicture(), file);
    EXPECT_EQ(tileFilesIn(folder.path()), QStringList({"s/3/1/1", "s/3/2/2"}));
    EXPECT_LE(cache.diskBytes(), 2 * file.size() + file.size() / 2);
    EXPECT_TRUE(cache.find("s/3/2/2"));
    EXPECT_FALSE(cache.find("s/3/1/2"));
}

TEST(TileCache, AFileOlderThanTheFreshnessLimitIsFetchedAgain)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.path() + "/s/5/0/0.png";
    ASSERT_TRUE(FileSystem::writeFileAtomically(path, cacheTestFile(), false));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadWrite));
    ASSERT_TRUE(written.setFileTime(QDateTime::currentDateTime().addDays(-8), QFileDevice::FileModificationTime));
    written.close();

    TileCache cache(folder.path(), 1024 * 1024, 1024 * 1024, 7);
    EXPECT_FALSE(cache.find("s/5/0/0"));
    EXPECT_FALSE(QFile::exists(path));
}

/// The permission bits of `path` as the file system holds them.
mode_t cacheTestPermissions(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

TEST(TileCache, TheFoldersAndTilesAreThisAccountsOnly)
{
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    const QString folder = parent.path() + "/map-tiles";
    TileCache cache(folder, 0, 1024 * 1024, 7);
    cache.store("server/12/2200/1343", cacheTestPicture(), cacheTestFile());
    cache.store("server/12/2200/1344", cacheTestPicture(), cacheTestFile());
    const struct {
        const char* path;
        mode_t mode;
    } cases[] = {
        {"", 0700},
        {"/server", 0700},
        {"/server/12", 0700},
        {"/server/12/2200", 0700},
        {"/server/12/2200/1343.png", 0600},
        {"/server/12/2200/1344.png", 0600},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cacheTestPermissions(folder + c.path), c.mode) << "map-tiles" << c.path;
}

TEST(TileCache, AFullCacheDropsItsOldestFilesWithoutReadingTheFolderAgain)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray file = cacheTestFile();
    const qint64 budget = 3 * file.size();
    // Nothing stays in memory, so the order of use alone decides.
    TileCache cache(folder.path(), 0, budget, 7);
    const auto key = [](int n) { return QStringLiteral("s/4/0/%1").arg(n); };
    struct Step {
        int stored;       ///< the tile stored in this step
        int readBefore;   ///< a tile read just before (-1: none)
        QList<int> kept;  ///< the tiles on disk afterwards
    };
    const Step steps[] = {
        {0, -1, {0}}, {1, -1, {0, 1}}, {2, -1, {0, 1, 2}},
        {3, -1, {1, 2, 3}},  // full: the oldest goes
        {4, 1, {1, 3, 4}},   // 1 was read again, so 2 is now the oldest
        {5, -1, {1, 4, 5}},
        {6, -1, {4, 5, 6}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.stored);
        if (step.readBefore >= 0)
            ASSERT_TRUE(cache.find(key(step.readBefore)));
        cache.store(key(step.stored), cacheTestPicture(), file);
        QStringList expected;
        for (int n : step.kept)
            expected.append(key(n));
        expected.sort();
        EXPECT_EQ(tileFilesIn(folder.path()), expected);
        EXPECT_LE(cache.diskBytes(), budget);
        EXPECT_EQ(cache.folderScans(), 1) << "the folder is read once, at the first store";
    }
}

}  // namespace
