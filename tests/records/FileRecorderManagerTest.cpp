#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UserDefaults.h"
#include "records/FileRecorderManager.h"

namespace {

QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(FileRecorderManager, NewRecordHasAGuidNameACsvWithTheWeightingHeaderAndACafPath)
{
    struct Case {
        QString storedWeighting;
        QString headerWeighting;
    };
    for (const Case& c : {Case{QString(), "dB-A"}, Case{"dB-Z", "dB-Z"}}) {
        if (!c.storedWeighting.isEmpty())
            UserDefaults::standard().setString(c.storedWeighting, "weighting");
        FileRecorderManager& manager = FileRecorderManager::sharedRecoder();
        const QString cafPath = manager.startRecording();
        const QString name = manager.currentRecordName();
        EXPECT_EQ(name.size(), 36);
        EXPECT_EQ(name, name.toUpper());
        EXPECT_EQ(QFileInfo(cafPath).fileName(), name + ".caf");
        EXPECT_EQ(QFileInfo(cafPath).absolutePath(), QDir(FileSystem::documentsDirectory()).absolutePath());
        EXPECT_FALSE(QFile::exists(cafPath));
        EXPECT_EQ(readFile(manager.currentRecordFilePath("csv")),
                  QString("Date,Time,Current (%1),Max (%1), Average (%1)\n").arg(c.headerWeighting));
    }
}

TEST(FileRecorderManager, EachRecordGetsItsOwnName)
{
    FileRecorderManager& manager = FileRecorderManager::sharedRecoder();
    manager.startRecording();
    const QString first = manager.currentRecordName();
    manager.startRecording();
    EXPECT_NE(manager.currentRecordName(), first);
}

TEST(FileRecorderManager, ReadingsAreAppendedInUtf8)
{
    FileRecorderManager& manager = FileRecorderManager::sharedRecoder();
    manager.startRecording();
    manager.writeReadingToFile("5 janv. 2024,15:04:05,64,70,60\n");
    manager.writeReadingToFile("5 janv. 2024,15:04:06,65,70,61\n");
    EXPECT_TRUE(readFile(manager.currentRecordFilePath("csv"))
                    .endsWith("Average (dB-A)\n5 janv. 2024,15:04:05,64,70,60\n5 janv. 2024,15:04:06,65,70,61\n"));
}

TEST(FileRecorderManager, ClearingDeletesTheRecordsCsvCafAndWav)
{
    FileRecorderManager& manager = FileRecorderManager::sharedRecoder();
    manager.startRecording();
    touch(manager.currentRecordFilePath("caf"));
    touch(manager.currentRecordFilePath("wav"));
    manager.clearCurrentRecordFiles();
    for (const char* extension : {"csv", "caf", "wav"})
        EXPECT_FALSE(QFile::exists(manager.currentRecordFilePath(extension))) << extension;
    manager.writeReadingToFile("after clearing\n");  // dropped, no file reappears
    EXPECT_FALSE(QFile::exists(manager.currentRecordFilePath("csv")));
}

TEST(FileRecorderManager, UnusableDocumentsFolderLosesTheLinesButNotTheRecord)
{
    // A plain file where the documents folder belongs: nothing can be created inside it.
    const QString documents = FileSystem::documentsDirectory();
    ASSERT_TRUE(QDir(documents).removeRecursively());
    touch(documents);

    FileRecorderManager& manager = FileRecorderManager::sharedRecoder();
    const QString cafPath = manager.startRecording();
    EXPECT_TRUE(cafPath.endsWith(manager.currentRecordName() + ".caf"));
    manager.writeReadingToFile("a line\n");
    EXPECT_TRUE(QFileInfo(documents).isFile());
    EXPECT_FALSE(QFile::exists(manager.currentRecordFilePath("csv")));
}

}  // namespace
