// scripts/launch on a machine without a display: the app is shown on a private VNC server that
// only this machine can reach, and only with the session's password and cookie. Runs the real
// script and the real app, reads the kernel's socket tables for every listening TCP socket the
// launched processes hold, and knocks on the VNC server and the X display as a stranger would;
// and the display's cookie is handed to xauth on its standard input, never on a command line.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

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

/// The security types a VNC server at 127.0.0.1:`port` offers a client (RFB 3.8 handshake);
/// empty when it offers none or the handshake fails.
QList<int> offeredVncSecurityTypes(int port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    if (!socket.waitForConnected(30000))
        return {};
    const auto readExactly = [&socket](qint64 size) {
        QByteArray bytes;
        while (bytes.size() < size && (socket.bytesAvailable() > 0 || socket.waitForReadyRead(30000)))
            bytes += socket.read(size - bytes.size());
        return bytes;
    };
    if (!readExactly(12).startsWith("RFB "))
        return {};
    socket.write("RFB 003.008\n");
    const QByteArray count = readExactly(1);
    QList<int> types;
    for (char type : readExactly(count.isEmpty() ? 0 : quint8(count[0])))
        types << quint8(type);
    return types;
}

/// Whether an X client that holds no cookie (an empty Xauthority of its own) gets display `display`.
bool strangerReachesDisplay(const QString& display)
{
    QTemporaryDir home;
    QFile(home.filePath(QStringLiteral("Xauthority"))).open(QIODevice::WriteOnly);
    QProcess client;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XAUTHORITY"), home.filePath(QStringLiteral("Xauthority")));
    client.setProcessEnvironment(environment);
    client.start(QStringLiteral("xdpyinfo"), {QStringLiteral("-display"), display});
    client.waitForFinished(30000);
    return client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0;
}

int freeLoopbackPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

/// scripts/launch run as the leader of a session of its own, so that it and everything it
/// starts can be found, and ended, together.
class LaunchSession : public QProcess {
public:
    /// Starts the script with `environment`; false when it did not start.
    bool startWith(const QProcessEnvironment& environment)
    {
        setProcessEnvironment(environment);
        setProcessChannelMode(QProcess::MergedChannels);
        setChildProcessModifier([] { ::setsid(); });
        start(QStringLiteral(SONARIUM_SOURCE_DIR "/scripts/launch"), {});
        if (!waitForStarted(30000))
            return false;
        session_ = int(processId());  // kept, as the id is gone once the script has ended
        return true;
    }
    int session() const { return session_; }

    /// Asks the whole session to end, then forces it.
    void end()
    {
        ::kill(-session_, SIGTERM);
        if (!waitForFinished(30000))
            ::kill(-session_, SIGKILL);
        waitForFinished(30000);
    }

private:
    int session_ = 0;
};

}  // namespace

TEST(LaunchScript, WithoutADisplayTheAppIsServedOnTheLoopbackAddressOnlyBehindAPasswordAndACookie)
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

    LaunchSession launch;
    ASSERT_TRUE(launch.startWith(environment));

    QByteArray output;
    static const QRegularExpression displayLine(QStringLiteral("display :(\\d+)"));
    QRegularExpressionMatch display;
    const bool announced = waitUntil([&] {
        output += launch.readAll();
        display = displayLine.match(QString::fromUtf8(output));
        return display.hasMatch() || launch.state() == QProcess::NotRunning;
    });
    if (!announced || !display.hasMatch()) {
        launch.end();
        FAIL() << "the script named no display:\n" << output.constData();
    }
    // The app is up once its window (class "sonarium") is on the private display.
    const bool appShown = waitUntil([&] {
        // The session's own cookie sits beside its password file.
        static const QRegularExpression passwordFileLine(QStringLiteral("\\(also in (\\S+)/vnc-password,"));
        output += launch.readAll();
        QProcess windows;
        QProcessEnvironment withCookie = QProcessEnvironment::systemEnvironment();
        withCookie.insert(QStringLiteral("XAUTHORITY"), passwordFileLine.match(QString::fromUtf8(output)).captured(1) + QStringLiteral("/Xauthority"));
        windows.setProcessEnvironment(withCookie);
        windows.start(QStringLiteral("xwininfo"),
                      {QStringLiteral("-display"), QLatin1Char(':') + display.captured(1), QStringLiteral("-root"), QStringLiteral("-tree")});
        windows.waitForFinished(10000);
        return windows.readAllStandardOutput().contains("(\"sonarium\" ");
    });

    const QList<int> pids = processesOfSession(launch.session());
    const QList<ListeningSocket> listening = listeningSocketsAmong(socketInodesOf(pids));
    const QList<int> securityTypes = offeredVncSecurityTypes(port);
    const bool strangerOnDisplay = strangerReachesDisplay(QLatin1Char(':') + display.captured(1));
    output += launch.readAll();
    static const QRegularExpression passwordLine(QStringLiteral("VNC password for this session: (\\S+) \\(also in (\\S+),"));
    const QRegularExpressionMatch password = passwordLine.match(QString::fromUtf8(output));
    const QFile::Permissions passwordFilePermissions = QFile::permissions(password.captured(2));
    launch.end();

    EXPECT_TRUE(appShown) << output.constData();
    EXPECT_GE(pids.size(), 3) << "the script, the VNC server and the app";
    EXPECT_TRUE(std::any_of(listening.begin(), listening.end(), [&](const ListeningSocket& socket) { return socket.port == port; }))
        << "the VNC server listens on the port asked for";
    for (const ListeningSocket& socket : listening)
        EXPECT_TRUE(socket.loopback) << "listening on " << socket.address.toStdString() << " port " << socket.port;

    // Security type 1 is "None"; 2 is the password challenge.
    EXPECT_FALSE(securityTypes.isEmpty()) << "the VNC server answered the handshake";
    EXPECT_FALSE(securityTypes.contains(1)) << "a VNC client without the password is let in";
    EXPECT_TRUE(securityTypes.contains(2));
    EXPECT_FALSE(strangerOnDisplay) << "an X client without the cookie reaches the display";
    ASSERT_TRUE(password.hasMatch()) << "the password is printed with the address:\n" << output.constData();
    EXPECT_GE(password.captured(1).size(), 8);
    EXPECT_EQ(passwordFilePermissions, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser)
        << "the password file is this account's only";
}

TEST(LaunchScript, TheDisplaysCookieNeverStandsOnACommandLine)
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvnc")).isEmpty())
        GTEST_FAIL() << "Xvnc is missing (scripts/install-deps installs tigervnc-standalone-server)";
    const QString realXauth = QStandardPaths::findExecutable(QStringLiteral("xauth"));
    ASSERT_FALSE(realXauth.isEmpty()) << "xauth is missing (scripts/install-deps installs it)";
    // Stand-ins first on PATH: mcookie makes a cookie the test knows; xauth writes down the
    // command line it was given (what ps shows every account) and then runs the real xauth.
    QTemporaryDir stand;
    const QByteArray cookie = "5a6b7c8d9e0f1a2b3c4d5e6f708192a3";
    const QString xauthCalls = stand.filePath(QStringLiteral("xauth-calls"));
    const auto writeScript = [&](const QString& name, const QByteArray& body) {
        QFile script(stand.filePath(name));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n" + body);
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    };
    writeScript(QStringLiteral("mcookie"), "echo " + cookie + "\n");
    writeScript(QStringLiteral("xauth"),
                "printf '%s\\n' \"$*\" >> '" + xauthCalls.toLocal8Bit() + "'\nexec '" + realXauth.toLocal8Bit() + "' \"$@\"\n");
    // The "app" asks the private display who it is: it gets in only with the cookie.
    writeScript(QStringLiteral("app"), "exec xdpyinfo >/dev/null\n");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("PATH"), stand.path() + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    environment.insert(QStringLiteral("SONARIUM_APP"), stand.filePath(QStringLiteral("app")));
    environment.insert(QStringLiteral("SONARIUM_VNC_PORT"), QString::number(freeLoopbackPort()));
    LaunchSession launch;
    ASSERT_TRUE(launch.startWith(environment));
    const bool ended = launch.waitForFinished(60000);
    if (!ended)
        launch.end();
    ASSERT_TRUE(ended) << launch.readAll().constData();
    EXPECT_EQ(launch.exitCode(), 0) << "the app reached the display with the session's cookie:\n" << launch.readAll().constData();

    QFile calls(xauthCalls);
    ASSERT_TRUE(calls.open(QIODevice::ReadOnly));
    const QList<QByteArray> commandLines = calls.readAll().trimmed().split('\n');
    EXPECT_GE(commandLines.size(), 2) << "xauth added the cookie";
    for (const QByteArray& commandLine : commandLines)
        EXPECT_FALSE(commandLine.contains(cookie)) << "xauth " << commandLine.constData();
}
