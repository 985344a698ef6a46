// What the cloud backend stand-in keeps on disk: the installation identifier, analytics user
// properties and realtime-database pushes as JSON lines.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <vector>

#include "support/TestSupport.h"
#include "platform/cloud/CloudAnalytics.h"
#include "platform/cloud/CloudFiles.h"
#include "platform/cloud/CloudInstallations.h"
#include "platform/cloud/CloudRealtimeDatabase.h"
#include "platform/cloud/IdentifierRedaction.h"

namespace {

// Splits the file on newlines and skips empty pieces, including the one after the final newline. A
// failed open or a non-object line fails the test but parsing goes on; a non-object still appends
// an empty QJsonObject.
QList<QJsonObject> jsonLines(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QList<QJsonObject> lines;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        const QJsonDocument document = QJsonDocument::fromJson(line);
        EXPECT_TRUE(document.isObject()) << line.constData();
        lines.append(document.object());
    }
    return lines;
}

// installationID answers through a callback. This waits until the callback has run and returns the
// identifier it delivered, and a non-empty error string fails the test.
QString requestInstallationID()
{
    QString identifier;
    bool answered = false;
    CloudInstallations::installationID([&](const QString& id, const QString& error) {
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        identifier = id;
        answered = true;
    });
    EXPECT_TRUE(TestSupport::waitUntil([&] { return answered; }));
    return identifier;
}

}  // namespace

TEST(CloudInstallations, TheIdentifierIsCreatedOnceAndKeptForTheInstallation)
{
    const QString first = requestInstallationID();
    // A fresh identifier is 32 characters long, and asking again returns the same one.
    EXPECT_EQ(first.size(), 32);
    EXPECT_EQ(requestInstallationID(), first);

    // Removing the stored file makes the next request behave as a new installation.
    QFile::remove(CloudFiles::directory() + QStringLiteral("/installation-id"));
    EXPECT_NE(requestInstallationID(), first) << "a new installation gets a new identifier";
}

TEST(CloudInstallations, ADamagedIdentifierFileIsReplacedByAWellFormedIdentifier)
{
    QFile file(CloudFiles::directory() + QStringLiteral("/installation-id"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file exists but holds a control byte and text, not an identifier. The request must
    // replace it, and the replacement must then stay stable.
    file.write("\x01garbage");
    file.close();
    const QString identifier = requestInstallationID();
    EXPECT_EQ(identifier.size(), 32);
    EXPECT_EQ(requestInstallationID(), identifier);
}

TEST(CloudAnalytics, UserPropertiesAreAppendedAsJsonLines)
{
    // Arguments go value first, then name, as the checks on each line show.
    CloudAnalytics::setUserProperty(QStringLiteral("en"), QStringLiteral("userLocale"));
    CloudAnalytics::setUserProperty(QStringLiteral("granted"), QStringLiteral("permCamera"));
    const QList<QJsonObject> lines = jsonLines(CloudAnalytics::userPropertiesFilePath());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].value("name").toString(), QStringLiteral("userLocale"));
    EXPECT_EQ(lines[0].value("value").toString(), QStringLiteral("en"));
    EXPECT_EQ(lines[1].value("name").toString(), QStringLiteral("permCamera"));
    // Every line also carries a non-empty time.
    EXPECT_FALSE(lines[1].value("time").toString().isEmpty());
}

TEST(CloudRealtimeDatabase, PushesGetUniqueOrderedKeysUnderTheirChild)
{
    const QString first = CloudRealtimeDatabase::push(QStringLiteral("error"), QStringLiteral("boom"));
    // The pause keeps the two pushes out of the same millisecond.
    QThread::msleep(2);
    const QString second = CloudRealtimeDatabase::push(QStringLiteral("stories"), QStringLiteral("stack"));
    // A key is 20 characters long, and a later push gets a key that sorts after an earlier one.
    EXPECT_EQ(first.size(), 20);
    EXPECT_NE(first, second);
    EXPECT_LT(first, second) << "keys sort in push order";

    const QList<QJsonObject> lines = jsonLines(CloudRealtimeDatabase::pushesFilePath());
    ASSERT_EQ(lines.size(), 2);
    // Each line's path is the child name, a slash, and the returned key.
    EXPECT_EQ(lines[0].value("path").toString(), QStringLiteral("error/") + first);
    EXPECT_EQ(lines[0].value("value").toString(), QStringLiteral("boom"));
    EXPECT_EQ(lines[1].value("path").toString(), QStringLiteral("stories/") + second);
}

TEST(CloudRealtimeDatabase, ConcurrentPushesNeverInterleaveLines)
{
    // Four threads each push 50 values of 200 repeated letters, one letter per thread. An
    // interleaved write would break a line's JSON or the count of 200.
    constexpr int kThreads = 4;
    constexpr int kPushesEach = 50;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back(QThread::create([t] {
            for (int i = 0; i < kPushesEach; ++i)
                CloudRealtimeDatabase::push(QStringLiteral("error"), QString(200, QChar('a' + t)));
        }));
        threads.back()->start();
    }
    // Every thread must finish before the file is read.
    for (auto& thread : threads)
        thread->wait();
    const QList<QJsonObject> lines = jsonLines(CloudRealtimeDatabase::pushesFilePath());
    EXPECT_EQ(lines.size(), kThreads * kPushesEach);
}

TEST(IdentifierRedaction, KeepsOnlyAShortPrefixOfAnIdentifier)
{
    const QString token = QStringLiteral("0123456789abcdef0123456789abcdef");
    const QString redacted = redactedIdentifier(token);
    EXPECT_FALSE(redacted.contains(token.mid(4)));
    EXPECT_TRUE(redacted.startsWith(QStringLiteral("0123")));
    EXPECT_EQ(redactedIdentifier(QString()), QStringLiteral("<none>"));
}
