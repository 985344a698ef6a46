// Records whose audio was cut short (the disk filled, the app was killed) read again from the
// next start on: the audio is completed on a worker thread, never while the window waits, and
// the file as it was stays until the completed one reads back whole.
#include <gtest/gtest.h>

#include <QDir>
#include <QSemaphore>
#include <QThreadPool>

#include <memory>
#include <vector>

#include "RecordsTestSupport.h"
#include "platform/audio/CafRepair.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/SharedInstances.h"
#include "records/RecordAudioCompletion.h"
#include "records/RecordAudioDuration.h"
#include "records/RecordFilesCleanup.h"
#include "records/snmRecordsDataManager.h"
#include "support/AudioTestFiles.h"
#include "support/CafTestFile.h"

namespace {

constexpr double kCutRecordToneSeconds = 8.0;
constexpr size_t kCutRecordWholePackets = 250;
/// The recording before the cut: the whole packets less the encoder's 1024-frame lead-in.
constexpr double kCutRecordSeconds = (kCutRecordWholePackets * 1024.0 - 1024.0) / 44100.0;

/// A tone recorded by the app's AAC writer at `path`, then cut `extraBytes` after its first
/// kCutRecordWholePackets packets: no packet table, the data size still unknown. Answers the
/// bytes left on disk.
QByteArray writeCutRecordAudio(const QString& path, qsizetype extraBytes)
{
    return TestSupport::writeCutToneCaf(path, kCutRecordToneSeconds, kCutRecordWholePackets, extraBytes);
}

/// A listed record named `name` whose ".caf" is at the returned path.
QString listCutRecord(const QString& name)
{
    snmRecordModel record;
    record.fileName = name;
    record.peakSound = record.maxSound = record.avgSound = record.minSound = 60;
    snmRecordsDataManager::sharedInstance().addItem(record);
    return QDir(FileSystem::documentsDirectory()).filePath(name + QStringLiteral(".caf"));
}

/// Keeps every worker of the global thread pool busy until it goes out of scope, so whatever is
/// queued there meanwhile has visibly not run.
class BusyThreadPool {
public:
    BusyThreadPool() : workers_(QThreadPool::globalInstance()->maxThreadCount())
    {
        // Shared with the tasks: they may still be leaving acquire() when this is gone.
        for (int i = 0; i < workers_; ++i)
            QThreadPool::globalInstance()->start([started = started_, release = release_] {
                started->release();
                release->acquire();
            });
        ready_ = started_->tryAcquire(workers_, 30000);
    }
    ~BusyThreadPool() { release_->release(workers_); }
    bool ready() const { return ready_; }

private:
    int workers_;
    std::shared_ptr<QSemaphore> started_ = std::make_shared<QSemaphore>();
    std::shared_ptr<QSemaphore> release_ = std::make_shared<QSemaphore>();
    bool ready_ = false;
};

struct CutRecordOutcome {
    QString path;
    bool completed = false;
};

/// Collects what RecordAudioCompletion announces.
std::shared_ptr<std::vector<CutRecordOutcome>> watchCutRecordCompletions()
{
    auto outcomes = std::make_shared<std::vector<CutRecordOutcome>>();
    QObject::connect(&RecordAudioCompletion::shared(), &RecordAudioCompletion::completed,
                     [outcomes](const QString& path, bool completed) { outcomes->push_back({path, completed}); });
    return outcomes;
}

TEST(CutRecordAudio, IsCompletedOnAWorkerAtTheNextStartAndDecodesForTheTimeRecordedBeforeTheCut)
{
    struct Cut {
        const char* where;
        const char* name;
        qsizetype extraBytes;
    };
    const Cut cuts[] = {
        {"in the middle of a packet", "5a1c0b55-0c38-4fd2-a0a9-2a0d3c6a7d11", 90},
        {"just after a whole packet", "5a2c0b55-0c38-4fd2-a0a9-2a0d3c6a7d11", 0},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.where);
        const QString path = listCutRecord(QString::fromLatin1(cut.name));
        const QByteArray cutBytes = writeCutRecordAudio(path, cut.extraBytes);
        ASSERT_FALSE(cutBytes.isEmpty());
        ASSERT_TRUE(CafRepair::isCutShort(path));
        const auto outcomes = watchCutRecordCompletions();
        {
            const BusyThreadPool busy;
            ASSERT_TRUE(busy.ready());
            RecordFilesCleanup::run(QString());  // the next start
            EXPECT_TRUE(RecordAudioCompletion::shared().isWaiting(path));
            EXPECT_EQ(RecordAudioDuration::seconds(path), 0.0) << "a list row shows no length yet";
            EXPECT_EQ(TestSupport::fileBytes(path), cutBytes) << "nothing was completed on the main thread";
            EXPECT_TRUE(outcomes->empty());
        }
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !outcomes->empty(); }));
        ASSERT_EQ(outcomes->size(), 1u);
        EXPECT_EQ(outcomes->front().path, path);
        EXPECT_TRUE(outcomes->front().completed);
        EXPECT_FALSE(RecordAudioCompletion::shared().isWaiting(path));

        const TestSupport::DecodedFile decoded = TestSupport::decodeFile(path);
        ASSERT_TRUE(decoded.opened);
        EXPECT_NEAR(decoded.durationSeconds, kCutRecordSeconds, 1e-3);
        EXPECT_NEAR(double(decoded.frames()), kCutRecordSeconds * 44100, 1.0);
        EXPECT_NEAR(RecordAudioDuration::seconds(path), kCutRecordSeconds, 1e-3) << "the list row shows it now";
        EXPECT_FALSE(QFile::exists(CafRepair::completingCopyPath(path)));
    }
}

TEST(CutRecordAudio, StaysAsItWasWhileItsCompletedCopyCannotBeWrittenAndCompletesAtALaterStart)
{
    const QString path = listCutRecord(QStringLiteral("5a3c0b55-0c38-4fd2-a0a9-2a0d3c6a7d11"));
    const QByteArray cutBytes = writeCutRecordAudio(path, 90);
    ASSERT_FALSE(cutBytes.isEmpty());
    // Something in the way of the completed copy, as a full disk would be.
    const QString copyPath = CafRepair::completingCopyPath(path);
    ASSERT_TRUE(QDir().mkdir(copyPath));

    auto outcomes = watchCutRecordCompletions();
    RecordFilesCleanup::run(QString());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !outcomes->empty(); }));
    EXPECT_FALSE(outcomes->front().completed);
    EXPECT_EQ(TestSupport::fileBytes(path), cutBytes) << "the original is untouched";
    EXPECT_FALSE(RecordAudioCompletion::shared().completeIfCutShort(path)) << "not tried again in this process";

    // The next start, with the way clear.
    ASSERT_TRUE(QDir().rmdir(copyPath));
    SharedInstances::resetAllForTesting();
    outcomes = watchCutRecordCompletions();
    RecordFilesCleanup::run(QString());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !outcomes->empty(); }));
    EXPECT_TRUE(outcomes->front().completed);
    EXPECT_NEAR(TestSupport::decodeFile(path).durationSeconds, kCutRecordSeconds, 1e-3);
}

TEST(CutRecordAudio, CopiesLeftByACompletionThatWasKilledAreRemovedAtTheNextStartAndTheOriginalCompletes)
{
    const QString path = listCutRecord(QStringLiteral("5a4c0b55-0c38-4fd2-a0a9-2a0d3c6a7d11"));
    const QByteArray cutBytes = writeCutRecordAudio(path, 90);
    ASSERT_FALSE(cutBytes.isEmpty());
    // A kill during the completion: its copy, as long as the record, stays beside the original.
    const QString leftover = CafRepair::completingCopyPath(path);
    ASSERT_TRUE(RecordsTest::writeFile(leftover, cutBytes));
    // And the copy of a record whose files were deleted since.
    const QString orphan = CafRepair::completingCopyPath(
        QDir(FileSystem::documentsDirectory()).filePath(QStringLiteral("5a5c0b55-0c38-4fd2-a0a9-2a0d3c6a7d11.caf")));
    ASSERT_TRUE(RecordsTest::writeFile(orphan, cutBytes));

    const auto outcomes = watchCutRecordCompletions();
    {
        const BusyThreadPool busy;  // this start's own completion has not begun yet
        ASSERT_TRUE(busy.ready());
        RecordFilesCleanup::run(QString());  // the next start
        EXPECT_FALSE(QFile::exists(leftover)) << "removed at the start";
        EXPECT_FALSE(QFile::exists(orphan)) << "removed at the start";
        EXPECT_EQ(TestSupport::fileBytes(path), cutBytes) << "the original is as it was";
        EXPECT_TRUE(RecordAudioCompletion::shared().isWaiting(path));
    }
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !outcomes->empty(); }));
    EXPECT_TRUE(outcomes->front().completed);
    EXPECT_NEAR(TestSupport::decodeFile(path).durationSeconds, kCutRecordSeconds, 1e-3);
    EXPECT_FALSE(QFile::exists(leftover));
}

}  // namespace
