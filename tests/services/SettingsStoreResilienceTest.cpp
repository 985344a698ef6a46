// The settings store under the failures a phone app meets: the writer killed in the middle of a
// flush, and a damaged file found at launch.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/foundation/UserDefaults.h"

namespace {

QStringList movedAsideFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.corrupt-*")}, QDir::Files);
}

/// Collects the warnings and errors logged while it lives.
class LogCapture {
public:
    LogCapture() { previous_ = qInstallMessageHandler(&LogCapture::handle); }
    ~LogCapture() { qInstallMessageHandler(previous_); }
    static QStringList& lines()
    {
        static QStringList captured;
        return captured;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type != QtDebugMsg && type != QtInfoMsg)
            lines().append(message);
    }
    QtMessageHandler previous_ = nullptr;
};

}  // namespace

TEST(SettingsStoreResilience, AWriterKilledDuringFlushesLeavesALoadableStoreWithAWholeState)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.plist"));
    {
        UserDefaults store(path);
        store.setInteger(0, QStringLiteral("counter"));
        store.setInteger(0, QStringLiteral("mirror"));
        ASSERT_TRUE(store.synchronize());
    }

    qint64 lastSeen = 0;
    for (int round = 0; round < 12; ++round) {
        // The writer reports each finished flush on a pipe; the kill lands a random moment after
        // the first report, so every round kills a writer that is flushing, however slow the
        // machine is.
        int flushes[2];
        ASSERT_EQ(pipe(flushes), 0);
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            // The writer: flush new whole states as fast as it can until it is killed.
            close(flushes[0]);
            fcntl(flushes[1], F_SETFL, O_NONBLOCK);  // a full pipe must not hold the writer up
            UserDefaults store(path);
            const qint64 start = store.integerForKey(QStringLiteral("counter"));
            for (qint64 i = start + 1; i < start + 100000; ++i) {
                store.setInteger(i, QStringLiteral("counter"));
                store.setString(QString(512, QLatin1Char('a' + i % 26)), QStringLiteral("padding"));
                store.setInteger(i, QStringLiteral("mirror"));
                if (store.synchronize()) {
                    const ssize_t reported = write(flushes[1], "f", 1);
                    (void)reported;  // a full pipe has told the parent enough
                }
            }
            _exit(0);
        }
        close(flushes[1]);
        pollfd firstFlush{flushes[0], POLLIN, 0};
        const bool flushed = poll(&firstFlush, 1, 120000) == 1;
        usleep(QRandomGenerator::global()->bounded(20000));
        kill(writer, SIGKILL);
        int status = 0;
        waitpid(writer, &status, 0);
        close(flushes[0]);
        ASSERT_TRUE(flushed) << "round " << round << ": the writer never finished a flush within two minutes";

        UserDefaults relaunched(path);
        const qint64 counter = relaunched.integerForKey(QStringLiteral("counter"));
        EXPECT_EQ(counter, relaunched.integerForKey(QStringLiteral("mirror"))) << "round " << round;
        EXPECT_GE(counter, lastSeen) << "a kill never takes the store back behind a finished flush";
        EXPECT_TRUE(movedAsideFiles(dir.path()).isEmpty()) << "no kill may leave a damaged store file";
        lastSeen = counter;
    }
    EXPECT_GE(lastSeen, 12) << "every round adds at least its first flush";
}

TEST(SettingsStoreResilience, ADamagedFileIsMovedAsideWithALoggedErrorAndNothingIsOverwritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.plist"));
    const QByteArray damaged("<?xml version=\"1.0\"?><plist><dict><key>weighting</key><str");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }

    LogCapture capture;
    LogCapture::lines().clear();
    UserDefaults store(path);
    EXPECT_FALSE(store.objectForKey(QStringLiteral("weighting")).isValid());
    EXPECT_TRUE(LogCapture::lines().join('\n').contains(QStringLiteral("unreadable"))) << "the move is logged";

    const QStringList aside = movedAsideFiles(dir.path());
    ASSERT_EQ(aside.size(), 1);
    QFile kept(dir.filePath(aside.first()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged) << "the damaged bytes are kept for inspection";

    store.setString(QStringLiteral("dB-C"), QStringLiteral("weighting"));
    ASSERT_TRUE(store.synchronize());
    UserDefaults relaunched(path);
    EXPECT_EQ(relaunched.stringForKey(QStringLiteral("weighting")), QStringLiteral("dB-C"));
}

TEST(SettingsStoreResilience, ADamagedFileFallsBackToThePreviousGoodFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.plist"));
    {
        UserDefaults store(path);
        store.setString(QStringLiteral("dB-Z"), QStringLiteral("weighting"));
        ASSERT_TRUE(store.synchronize());
        store.setString(QStringLiteral("NR"), QStringLiteral("weighting"));
        ASSERT_TRUE(store.synchronize());  // the first good file is now the backup
    }
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("garbage");
    }
    LogCapture capture;
    UserDefaults relaunched(path);
    EXPECT_EQ(relaunched.stringForKey(QStringLiteral("weighting")), QStringLiteral("dB-Z"));
}
