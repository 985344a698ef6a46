// The tile cache keeps within its memory and disk budgets by dropping the least recently used
// tiles, with real files in a private folder.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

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

}  // namespace
