/*
 * Tests UserDefaults, a key-value store kept in a property-list file. Each fixture test gets its
 * own temporary folder, with a store path inside a Preferences subfolder that does not exist yet.
 * A second instance on the same path is how each test sees what reached the disk. The tests cover
 * types surviving a relaunch, registered defaults, typed readers, flushing without synchronize,
 * file permissions, recovery from corrupt or unopenable files, merges when a file reads again,
 * validation with repair, a writer killed mid-write, and threads. Setters take the value first and
 * the key second.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <limits>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UserDefaults.h"
#include "support/TestSupport.h"

namespace {

class UserDefaultsTest : public testing::Test {
protected:
    QTemporaryDir dir;
    // Nothing creates the Preferences folder here, so a successful synchronize means the store
    // made it itself.
    QString path() const { return dir.path() + "/Preferences/store.plist"; }
};

TEST_F(UserDefaultsTest, StoredValuesSurviveARelaunchWithTheirTypes)
{
    {
        UserDefaults store(path());
        store.setString("dB-C", "weighting");
        store.setInteger(500, "RESPONSE_TIME_IN_MILLISECONDS");
        store.setDouble(2.5, "calibration");
        store.setBool(true, "flag");
        store.setObject(QVariantList{"a", 1}, "list");
        store.setObject(QByteArray("\x01\x02"), "blob");
        // ASSERT, because the reads after the relaunch only mean something if the file was
        // written.
        ASSERT_TRUE(store.synchronize());
    }
    UserDefaults relaunched(path());
    EXPECT_EQ(relaunched.stringForKey("weighting"), "dB-C");
    EXPECT_EQ(relaunched.integerForKey("RESPONSE_TIME_IN_MILLISECONDS"), 500);
    EXPECT_DOUBLE_EQ(relaunched.doubleForKey("calibration"), 2.5);
    EXPECT_TRUE(relaunched.boolForKey("flag"));
    // The integer in the list comes back as qint64, the width integers have after being read from
    // the file.
    EXPECT_EQ(relaunched.arrayForKey("list"), (QVariantList{"a", qint64(1)}));
    EXPECT_EQ(relaunched.dataForKey("blob"), QByteArray("\x01\x02"));
}

TEST_F(UserDefaultsTest, RegisteredDefaultsAnswerOnlyForMissingKeysAndAreNeverWritten)
{
    {
        UserDefaults store(path());
        store.setString("dB-B", "weighting");
        // These are registered after "weighting" was stored, yet the stored "dB-B" still wins.
        // Only the missing AUTO_SAVE_TIME is answered by its default.
        store.registerDefaults({{"weighting", "dB-A"}, {"AUTO_SAVE_TIME", 30}});
        EXPECT_EQ(store.stringForKey("weighting"), "dB-B");
        EXPECT_EQ(store.integerForKey("AUTO_SAVE_TIME"), 30);
        EXPECT_FALSE(store.hasStoredValue("AUTO_SAVE_TIME"));
    }
    UserDefaults relaunched(path());
    // Registered defaults are never written, so a new instance on the same file has no value for
    // the key.
    EXPECT_FALSE(relaunched.objectForKey("AUTO_SAVE_TIME").isValid());
}

TEST_F(UserDefaultsTest, TypedReadersAnswerNeutralValuesForOtherTypes)
{
    UserDefaults store(path());
    store.setString("YES", "runAtStartup");
    store.setInteger(7, "number");
    // The string "YES" reads as true. An integer read as a string or an array gives an empty
    // value. Absent keys read as 0 and false.
    EXPECT_TRUE(store.boolForKey("runAtStartup"));
    EXPECT_EQ(store.stringForKey("number"), "");
    EXPECT_TRUE(store.arrayForKey("number").isEmpty());
    EXPECT_EQ(store.integerForKey("absent"), 0);
    EXPECT_FALSE(store.boolForKey("absent"));
}

TEST_F(UserDefaultsTest, RealsReadAsIntegersSaturateAndNaNReadsZero)
{
    struct Case {
        double stored;
        qint64 read;
    };
    // Reading a real as an integer truncates toward zero, so 42.9 gives 42 and -42.9 gives -42.
    // Values beyond the qint64 range, infinity included, clamp to the nearest end of that range.
    // NaN reads 0.
    const Case cases[] = {
        {42.9, 42},
        {-42.9, -42},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {1e300, std::numeric_limits<qint64>::max()},
        {9223372036854775807.0, std::numeric_limits<qint64>::max()},  // 2^63, one past the largest
        {-1e300, std::numeric_limits<qint64>::min()},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<qint64>::max()},
    };
    UserDefaults store(path());
    // One key is overwritten for each case, so every read sees only the value just set.
    for (const Case& c : cases) {
        store.setDouble(c.stored, "real");
        EXPECT_EQ(store.integerForKey("real"), c.read) << c.stored;
    }
}

TEST_F(UserDefaultsTest, WritesAreFlushedWithoutAnExplicitSynchronize)
{
    UserDefaults store(path());
    store.setString("x", "key");
    // No synchronize call is made, so the file can only appear through a flush the store schedules
    // by itself.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return QFile::exists(path()); }));
    EXPECT_EQ(UserDefaults(path()).stringForKey("key"), "x");
}

TEST_F(UserDefaultsTest, TheFileIsPrivateToTheUser)
{
    UserDefaults store(path());
    store.setString("x", "key");
    ASSERT_TRUE(store.synchronize());
    const auto groupOrOther = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                              | QFileDevice::WriteOther;
    // None of the four group and other read or write bits may be set on the file.
    EXPECT_FALSE(QFile::permissions(path()) & groupOrOther);
}

TEST_F(UserDefaultsTest, ACorruptFileIsMovedAsideAndTheBackupRestored)
{
    {
        UserDefaults store(path());
        store.setString("first", "key");
        ASSERT_TRUE(store.synchronize());
        store.setString("second", "key");
        ASSERT_TRUE(store.synchronize());  // keeps the "first" file as the backup
    }
    // Overwrites the file with a cut-off property list after the store has closed, the way damage
    // from outside would look.
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("<plist><dict><key>broken");
    file.close();

    UserDefaults relaunched(path());
    EXPECT_EQ(relaunched.stringForKey("key"), "first");
    // The damaged file is renamed with a corrupt- suffix, and exactly one such file must exist.
    const QStringList aside = QDir(dir.path() + "/Preferences").entryList({"store.plist.corrupt-*"});
    ASSERT_EQ(aside.size(), 1);
    QFile moved(dir.path() + "/Preferences/" + aside.first());
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), "<plist><dict><key>broken") << "the corrupt file must be kept, not overwritten";
}

TEST_F(UserDefaultsTest, AFileThatCannotBeOpenedIsNeitherMovedAsideNorOverwrittenAndIsReadOnceItOpens)
{
    // Something that exists at the path and cannot be opened as a file: a folder (permissions
    // do not stop the root user the tests may run as).
    ASSERT_TRUE(QDir().mkpath(path()));
    {
        UserDefaults store(path());
        // The unreadable path reads as empty, but the store must not treat it as an empty file it
        // may replace.
        EXPECT_FALSE(store.objectForKey("kept").isValid());
        store.setString("changed", "new");
        EXPECT_FALSE(store.synchronize()) << "nothing is written over a file that could not be read";
    }
    EXPECT_TRUE(QFileInfo(path()).isDir()) << "left where it was";
    EXPECT_TRUE(QDir(dir.path() + "/Preferences").entryList({"store.plist.corrupt-*"}).isEmpty()) << "not treated as corrupt";

    // The trouble passes: the file reads again and keeps its values under the new ones.
    ASSERT_TRUE(QDir(path()).removeRecursively());
    {
        UserDefaults previous(path());
        previous.setString("stored", "kept");
        ASSERT_TRUE(previous.synchronize());
    }
    // Moves the stored file away and puts a folder in its place, so the next store starts while
    // the path cannot be read.
    ASSERT_TRUE(QFile::rename(path(), path() + ".away"));
    ASSERT_TRUE(QDir().mkpath(path()));
    UserDefaults store(path());
    store.setString("changed", "new");
    // The real file is back before synchronize, which now reads it and lays this run's "new" over
    // the stored "kept".
    ASSERT_TRUE(QDir(path()).removeRecursively());
    ASSERT_TRUE(QFile::rename(path() + ".away", path()));
    ASSERT_TRUE(store.synchronize());
    UserDefaults relaunched(path());
    EXPECT_EQ(relaunched.stringForKey("kept"), "stored");
    EXPECT_EQ(relaunched.stringForKey("new"), "changed");
}

TEST_F(UserDefaultsTest, AFileThatReadsAgainKeepsThisRunsChangesOfAMergedKeyAndAnnouncesWhatCameBack)
{
    // For "mergedNames", registers a function that joins the file's list and this run's list, file
    // first, when the file reads again.
    UserDefaults::setReadAgainMerge("mergedNames", [](const QVariantMap& stored, const QVariantMap& thisRun) {
        return QVariant(stored.value("mergedNames").toStringList() + thisRun.value("mergedNames").toStringList());
    });
    {
        UserDefaults previous(path());
        previous.setObject(QStringList{"Office"}, "mergedNames");
        previous.setString("stored", "plain");
        ASSERT_TRUE(previous.synchronize());
    }
    // The same setup as the previous test: the file is away while this store starts and changes
    // values, and back before synchronize.
    ASSERT_TRUE(QFile::rename(path(), path() + ".away"));
    ASSERT_TRUE(QDir().mkpath(path()));
    UserDefaults store(path());
    store.setObject(QStringList{"Garage"}, "mergedNames");  // this run's own change
    store.setString("rebuilt", "plain");                     // rebuilt from defaults meanwhile
    ASSERT_TRUE(QDir(path()).removeRecursively());
    ASSERT_TRUE(QFile::rename(path() + ".away", path()));

    // valueChanged carries the key as its first argument, and the spy records one entry for each
    // emission.
    QSignalSpy changed(&store, &UserDefaults::valueChanged);
    ASSERT_TRUE(store.synchronize());
    QStringList announced;
    for (const QList<QVariant>& signal : changed)
        announced.append(signal.first().toString());
    // Sorted so the check does not depend on the order in which the two keys are announced.
    announced.sort();
    // Both keys changed for this instance when the file came back. mergedNames went from
    // {"Garage"} to the joined list, and plain went from "rebuilt" to "stored".
    EXPECT_EQ(announced, QStringList({"mergedNames", "plain"}));
    UserDefaults relaunched(path());
    EXPECT_EQ(relaunched.objectForKey("mergedNames").toStringList(), QStringList({"Office", "Garage"}));
    EXPECT_EQ(relaunched.stringForKey("plain"), "stored") << "a key without a merge keeps the file's value";
}

TEST_F(UserDefaultsTest, AnUnusableValueFallsBackWithAWarningAndIsRepaired)
{
    UserDefaults store(path());
    // Accepts only a positive value stored as LongLong, the type the last check shows setInteger
    // leaves behind.
    const auto isPositiveNumber = [](const QVariant& v) { return v.typeId() == QMetaType::LongLong && v.toLongLong() > 0; };
    EXPECT_EQ(store.validatedObjectForKey("rate", isPositiveNumber, 7), QVariant(7)) << "missing: the fallback";
    EXPECT_FALSE(store.hasStoredValue("rate")) << "and nothing stored";
    store.setString("fast", "rate");
    // "fast" fails the check, so the fallback is returned and also written in its place.
    EXPECT_EQ(store.validatedObjectForKey("rate", isPositiveNumber, 7), QVariant(7));
    EXPECT_EQ(store.integerForKey("rate"), 7) << "repaired";
    store.setInteger(-3, "rate");
    // With an invalid fallback, the failing -3 is removed rather than replaced.
    EXPECT_EQ(store.validatedObjectForKey("rate", isPositiveNumber, QVariant()), QVariant());
    EXPECT_FALSE(store.hasStoredValue("rate")) << "an invalid fallback removes the value";
    store.setInteger(12, "rate");
    // A value that passes the check is returned as stored, as a qint64.
    EXPECT_EQ(store.validatedObjectForKey("rate", isPositiveNumber, 7), QVariant(qint64(12)));
}

TEST_F(UserDefaultsTest, AWriterKilledBeforeTheRenameLeavesThePreviousValues)
{
    {
        UserDefaults store(path());
        store.setString("before", "key");
        ASSERT_TRUE(store.synchronize());
    }
    // The writer runs in a forked child, so the SIGKILL ends only that process and the test can
    // read the file afterwards.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The hook runs just before the commit, so the child dies with the new contents not yet in
        // place.
        FileSystem::setBeforeCommitHookForTesting([] { ::kill(::getpid(), SIGKILL); });
        UserDefaults store(path());
        store.setString("after", "key");
        store.synchronize();
        ::_exit(0);  // not reached: the hook kills the writer
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Death by a signal shows that the hook fired, rather than the child exiting on its own.
    ASSERT_TRUE(WIFSIGNALED(status));

    UserDefaults relaunched(path());
    // The file from before the fork is untouched, so the old value still reads.
    EXPECT_EQ(relaunched.stringForKey("key"), "before");
}

TEST_F(UserDefaultsTest, ValuesAPropertyListCannotHoldAreRefused)
{
    UserDefaults store(path());
    store.setObject(QPointF(1, 2), "point");
    // QPointF has no property-list form, so the write is refused and nothing is stored under
    // "point".
    EXPECT_FALSE(store.objectForKey("point").isValid());
}

TEST(StandardUserDefaults, LivesInTheApplicationDataFolder)
{
    UserDefaults::standard().setString("x", "key");
    ASSERT_TRUE(UserDefaults::standard().synchronize());
    EXPECT_TRUE(UserDefaults::standard().filePath().startsWith(
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
    EXPECT_TRUE(QFile::exists(UserDefaults::standard().filePath()));
}

TEST(StandardUserDefaults, AStoreAWorkerThreadMadeFirstFlushesOnTheMainThreadAfterTheWorkerEnded)
{
    // The worker's call is the first use of the standard store, so the store is created on that
    // thread.
    std::unique_ptr<QThread> worker(QThread::create([] { UserDefaults::standard().setString("x", "madeOnAWorker"); }));
    worker->start();
    ASSERT_TRUE(worker->wait(30000));
    worker.reset();

    // Even so, the store belongs to the main thread, which is still running to flush it after the
    // worker is gone.
    EXPECT_EQ(UserDefaults::standard().thread(), QCoreApplication::instance()->thread());
    const QString path = UserDefaults::standard().filePath();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return QFile::exists(path); })) << "flushed without a synchronize";
    EXPECT_EQ(UserDefaults(path).stringForKey("madeOnAWorker"), "x");
}

}  // namespace

namespace {

TEST(UserDefaultsConcurrency, AWorkerFilingManyKeysWakesTheStoresThreadOnceAndAllAreFlushed)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/store.plist";
    UserDefaults store(path);
    // Installed as an event filter, the counter sees the queued calls that reach the store's
    // thread.
    TestSupport::QueuedCallCounter counter;
    store.installEventFilter(&counter);

    std::unique_ptr<QThread> worker(QThread::create([&store] {
        for (int i = 0; i < 60; ++i)
            store.setInteger(i, QString("key%1").arg(i));
    }));
    worker->start();
    ASSERT_TRUE(worker->wait(30000));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return UserDefaults(path).integerForKey("key59") == 59; }))
        << "flushed without a synchronize";
    // The sixty writes from the worker led to a single wake-up of the store's thread.
    EXPECT_EQ(counter.count, 1);

    // A write after the flush asks again.
    worker.reset(QThread::create([&store] { store.setInteger(7, "later"); }));
    worker->start();
    ASSERT_TRUE(worker->wait(30000));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return UserDefaults(path).integerForKey("later") == 7; }));
    // Once the first flush has run, a new write asks again, raising the count to two.
    EXPECT_EQ(counter.count, 2);
}

TEST(UserDefaultsConcurrency, ConcurrentWritersAndSynchronizeLeaveTheNewestValuesOnDisk)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/store.plist";
    {
        UserDefaults store(path);
        std::vector<std::unique_ptr<QThread>> writers;
        for (int t = 0; t < 4; ++t) {
            writers.emplace_back(QThread::create([&store, t] {
                for (int i = 0; i <= 50; ++i) {
                    // Each writer sets its own key from 0 to 50 and synchronizes after every
                    // write, so all four race on synchronize.
                    store.setInteger(i, QString("writer%1").arg(t));
                    store.synchronize();
                }
            }));
            writers.back()->start();
        }
        for (auto& w : writers)
            w->wait();
        // A final synchronize after all writers have joined. The end of the scope then destroys
        // the store before the relaunch reads.
        ASSERT_TRUE(store.synchronize());
    }
    UserDefaults relaunched(path);
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(relaunched.integerForKey(QString("writer%1").arg(t)), 50);
}

}  // namespace
