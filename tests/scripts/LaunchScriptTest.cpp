// scripts/launch on a machine without a display: the app is shown on a private VNC server that
// only this machine can reach. Runs the real script and the real app, then reads the kernel's
// socket tables for every listening TCP socket the launched processes hold.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTcpServer>

#include <algorithm>
#include <csignal>
#include <unistd.h>

#include "support/TestSupport.h"

namespace {

using TestSupport::waitUntil;

struct ListeningSocket {
    QString address;  ///< as the kernel's table gives it (hex)
    int port = 0;
    bool loopback = false;
};

/// The process ids of session `sessionId` (the launch script and everything it started).
QList<int> processesOfSession(int sessionId)
{
    QList<int> pids;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numeric = false;
        const int pid = entry.toInt(&numeric);
        if (!numeric)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid pgrp session ...": the name may hold spaces, so count after ')'.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.value(3).toInt() == sessionId)
            pids << pid;
    }
    return pids;
}

/// The socket inodes the processes hold open.
QSet<QString> socketInodesOf(const QList<int>& pids)
{
    QSet<QString> inodes;
    static const QRegularExpression socketLink(QStringLiteral("^socket:\\[(\\d+)\\]$"));
    for (int pid : pids) {
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
        for (const QString& fd : fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)) {
            const QRegularExpressionMatch match = socketLink.match(QFile::symLinkTarget(fds.filePath(fd)).section(QLatin1Char('/'), -1));
            if (match.hasMatch())
                inodes << match.captured(1);
        }
    }
    return inodes;
}

/// Listening TCP sockets (IPv4 and IPv6) among `inodes`.
QList<ListeningSocket> listeningSocketsAmong(const QSet<QString>& inodes)
{
    QList<ListeningSocket> sockets;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        file.readLine();  // the column names
        while (!file.atEnd()) {
            const QStringList columns = QString::fromLatin1(file.readLine()).simplified().split(QLatin1Char(' '));
            // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid timeout inode
            if (columns.size() < 10 || columns[3] != QLatin1String("0A") || !inodes.contains(columns[9]))
                continue;
            const QString address = columns[1].section(QLatin1Char(':'), 0, 0);
            ListeningSocket socket;
            socket.address = address;
            socket.port = columns[1].section(QLatin1Char(':'), 1, 1).toInt(nullptr, 16);
            // 127.0.0.0/8 in the kernel's byte order, or ::1.
            socket.loopback = (address.size() == 8 && address.endsWith(QLatin1String("7F")))
                              || address == QLatin1String("00000000000000000000000001000000");
            sockets << socket;
        }
    }
    return sockets;
}

int freeLoopbackPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

}  // namespace

TEST(LaunchScript, WithoutADisplayTheAppIsServedOnTheLoopbackAddressOnly)
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvnc")).isEmpty())
        GTEST_FAIL() << "Xvnc is missing (scripts/install-deps installs tigervnc-standalone-server)";
    const int port = freeLoopbackPort();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No display; and the app keeps its files under the test's own home and temporary folder.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR", "XDG_DATA_HOME",
                             "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("SONARIUM_APP"), QStringLiteral(SONARIUM_APP_PATH));
    environment.insert(QStringLiteral("SONARIUM_VNC_PORT"), QString::number(port));

    QProcess launch;
    launch.setProcessEnvironment(environment);
    launch.setProcessChannelMode(QProcess::MergedChannels);
    launch.setChildProcessModifier([] { ::setsid(); });  // one session to find and to end
    launch.start(QStringLiteral(SONARIUM_SOURCE_DIR "/scripts/launch"), {});
    ASSERT_TRUE(launch.waitForStarted(30000));
    const int session = int(launch.processId());
    const auto endSession = [&] {
        ::kill(-session, SIGTERM);
        if (!launch.waitForFinished(30000))
            ::kill(-session, SIGKILL);
        launch.waitForFinished(30000);
    };

    QByteArray output;
    static const QRegularExpression displayLine(QStringLiteral("display :(\\d+)"));
    QRegularExpressionMatch display;
    const bool announced = waitUntil([&] {
        output += launch.readAll();
        display = displayLine.match(QString::fromUtf8(output));
        return display.hasMatch() || launch.state() == QProcess::NotRunning;
    });
    if (!announced || !display.hasMatch()) {
        endSession();
        FAIL() << "the script named no display:\n" << output.constData();
    }
    // The app is up once its window (class "sonarium") is on the private display.
    const bool appShown = waitUntil([&] {
        QProcess windows;
        windows.start(QStringLiteral("xwininfo"),
                      {QStringLiteral("-display"), QLatin1Char(':') + display.captured(1), QStringLiteral("-root"), QStringLiteral("-tree")});
        windows.waitForFinished(10000);
        return windows.readAllStandardOutput().contains("(\"sonarium\" ");
    });

    const QList<int> pids = processesOfSession(session);
    const QList<ListeningSocket> listening = listeningSocketsAmong(socketInodesOf(pids));
    endSession();

    EXPECT_TRUE(appShown) << output.constData();
    EXPECT_GE(pids.size(), 3) << "the script, the VNC server and the app";
    EXPECT_TRUE(std::any_of(listening.begin(), listening.end(), [&](const ListeningSocket& socket) { return socket.port == port; }))
        << "the VNC server listens on the port asked for";
    for (const ListeningSocket& socket : listening)
        EXPECT_TRUE(socket.loopback) << "listening on " << socket.address.toStdString() << " port " << socket.port;
}
