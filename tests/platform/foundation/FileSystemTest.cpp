// The application's folders: the private scratch folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>

#include "platform/foundation/FileSystem.h"

namespace {

// Reads the permission bits of path with lstat, so a link reports its own mode rather than its
// target's; if lstat fails it returns 0, which never matches 0700.
mode_t folderMode(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

// The path temporaryDirectory is expected to return: tmp inside the per-application cache
// location.
QString expectedScratchFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/tmp";
}

TEST(ScratchFolder, IsAFolderOfThisUserThatNobodyElseCanEnter)
{
    const QString folder = FileSystem::temporaryDirectory();
    EXPECT_EQ(folder, expectedScratchFolder());
    EXPECT_FALSE(folder.startsWith(QDir::tempPath())) << "not in the shared temporary folder";
    EXPECT_EQ(folderMode(folder), mode_t(0700));

    // The folder's mode is loosened to 0777 from outside; asking again must return the same path
    // with the mode set back to 0700.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    EXPECT_EQ(FileSystem::temporaryDirectory(), folder);
    EXPECT_EQ(folderMode(folder), mode_t(0700)) << "made private again";
}

TEST(ScratchFolder, ALinkInItsPlaceIsNeverFollowed)
{
    const QString elsewhere = QDir::tempPath() + "/planted-target";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(expectedScratchFolder()).path()));
    QDir(expectedScratchFolder()).removeRecursively();
    // The expected folder is replaced by a symbolic link to a folder under the shared temporary
    // path before the first request.
    ASSERT_TRUE(QFile::link(elsewhere, expectedScratchFolder()));

    const QString folder = FileSystem::temporaryDirectory();
    // The function must then return some other path: a real 0700 directory that is neither the
    // link nor its target, with the same path on each later call.
    EXPECT_NE(folder, expectedScratchFolder());
    EXPECT_NE(QFileInfo(folder).canonicalFilePath(), QFileInfo(elsewhere).canonicalFilePath());
    EXPECT_EQ(folderMode(folder), mode_t(0700));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_FALSE(QFileInfo(folder).isSymLink());
    EXPECT_EQ(FileSystem::temporaryDirectory(), folder) << "one stand-in for the whole process";
    // Removes only the link, so later tests find the usual path free again.
    QFile::remove(expectedScratchFolder());
}

}  // namespace
