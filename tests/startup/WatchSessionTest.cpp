/*
 * These tests check a per-user Unix socket service that reads newline-ended JSON objects and
 * answers each one with a JSON line. Each test creates a WatchSession on a new socket path inside
 * a temporary folder, gives it a recording delegate and activates it. The tests then talk to it
 * either through QLocalSocket (exchange) or through raw POSIX sockets (connectRaw, readToEnd); the
 * raw sockets allow half-closing, holding connections open and running out of descriptors. Answers
 * are decoded with WatchSessionServer::decodeMessage: a delegate reply arrives under "response",
 * and a refusal under "error".
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include "platform/foundation/MainQueue.h"
#include "platform/watch/WatchSession.h"
#include "platform/watch/WatchSessionServer.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace {

/// Records what reaches the delegate and answers every message with a fixed reply.
class RecordingWatchDelegate : public WatchSessionDelegate {
public:
    // Every message is stored along with whether it arrived on the main thread; the fixed reply is
    // sent only while replyToMessages is set.
    void sessionDidReceiveMessage(const QVariantMap& message, const ReplyHandler& replyHandler) override
    {
        messages.append(message);
        onMainThread.append(MainQueue::isMainThread());
        if (replyToMessages)
            replyHandler({{QStringLiteral("response"), QVariantMap{{QStringLiteral("peak"), 42}}}});
    }
    QList<QVariantMap> messages;
    QList<bool> onMainThread;
    // Tests turn this off to check silent connections, or to fill the server with connections that
    // get no answer.
    bool replyToMessages = true;
};

class WatchSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // A UUID in the socket name gives each test its own path, so no test meets a socket file
        // left by another.
        session = std::make_unique<WatchSession>(folder.filePath(QStringLiteral("watch-%1.sock").arg(QUuid::createUuid().toString(QUuid::Id128))));
        // The delegate is set before activation, so it is already in place when the first client
        // can connect.
        session->setDelegate(&delegate);
        ASSERT_TRUE(session->activateSession());
    }

    /// Connects, writes `bytes` and answers the first line the session sends back ("" on none).
    /// Sends `bytes` and answers the first line that comes back; waits up to `timeoutMs` (by
    /// default a bound generous enough for a loaded machine) and answers "" when none came.
    QByteArray exchange(const QByteArray& bytes, int timeoutMs = 30000)
    {
        QLocalSocket socket;
        // The connect wait is fixed at 30 s, whatever timeoutMs is; only the wait for the reply
        // uses timeoutMs.
        socket.connectToServer(session->serverPath());
        EXPECT_TRUE(socket.waitForConnected(30000));
        socket.write(bytes);
        socket.flush();
        TestSupport::waitUntil([&] { return socket.canReadLine(); }, timeoutMs);
        // The result of waitUntil is ignored and canReadLine is checked again, so a timeout gives
        // an empty array; trimmed() drops the line feed.
        return socket.canReadLine() ? socket.readLine().trimmed() : QByteArray();
    }

    QTemporaryDir folder;
    RecordingWatchDelegate delegate;
    std::unique_ptr<WatchSession> session;
};

TEST_F(WatchSessionTest, WellFormedMessageReachesDelegateOnMainThreadAndIsAnswered)
{
    // exchange returns only once the reply line has arrived, so by then the delegate has already
    // recorded the message.
    const QByteArray reply = exchange("{\"counterValue\": 3}\n");
    ASSERT_EQ(delegate.messages.size(), 1);
    EXPECT_EQ(delegate.messages.first().value(QStringLiteral("counterValue")).toInt(), 3);
    EXPECT_TRUE(delegate.onMainThread.first());
    const auto decoded = WatchSessionServer::decodeMessage(reply);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->value(QStringLiteral("response")).toMap().value(QStringLiteral("peak")).toInt(), 42);
}

TEST_F(WatchSessionTest, MalformedMessagesGetAnErrorAndReachNoOne)
{
    // The three lines are text that is not JSON, a JSON array instead of an object, and an object
    // cut off mid-value; each gets its own connection and an error reply.
    for (const QByteArray& bad : {QByteArray("not json\n"), QByteArray("[1,2,3]\n"), QByteArray("{\"counterValue\": \n")}) {
        const QByteArray reply = exchange(bad);
        const auto decoded = WatchSessionServer::decodeMessage(reply);
        ASSERT_TRUE(decoded.has_value()) << bad.constData();
        EXPECT_EQ(decoded->value(QStringLiteral("error")).toString(), QStringLiteral("malformed message"));
    }
    EXPECT_TRUE(delegate.messages.isEmpty());
}

TEST_F(WatchSessionTest, OversizedMessageIsRefusedAndTheConnectionClosed)
{
    // The string value alone is kMaxMessageBytes + 10 bytes, so the line exceeds the limit by more
    // than 10 bytes even before the quotes and key.
    const QByteArray huge = "{\"counterValue\": \"" + QByteArray(WatchSession::kMaxMessageBytes + 10, 'x') + "\"}\n";
    const auto decoded = WatchSessionServer::decodeMessage(exchange(huge));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->value(QStringLiteral("error")).toString(), QStringLiteral("message too long"));
    EXPECT_TRUE(delegate.messages.isEmpty());
}

TEST_F(WatchSessionTest, MessageWithoutReplyLeavesTheConnectionSilent)
{
    delegate.replyToMessages = false;
    // A short 500 ms timeout is used because no reply is expected; the delegate still records the
    // message.
    EXPECT_TRUE(exchange("{\"counterValue\": \"StopMeasurement\"}\n", 500).isEmpty());
    EXPECT_EQ(delegate.messages.size(), 1);
}

TEST_F(WatchSessionTest, SocketIsPrivateToTheUser)
{
    const QFileInfo info(session->serverPath());
    ASSERT_TRUE(info.exists());
    // Any group or other read/write bit on the socket file fails the test.
    EXPECT_FALSE(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
}

TEST_F(WatchSessionTest, SecondSessionDoesNotTakeOverALiveSocket)
{
    // Activating a second session on the same path must fail while the first one is live, and the
    // first must go on answering.
    WatchSession second(session->serverPath());
    EXPECT_FALSE(second.activateSession());
    EXPECT_FALSE(exchange("{\"counterValue\": 1}\n").isEmpty());
}

/// A raw client socket connected to `path`, or -1.
int connectRaw(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // The address is zero-initialised, so the byte after the copied name is the path's terminating
    // zero.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

/// Reads from `fd` until end of file (the server closed), running the event loop meanwhile.
QByteArray readToEnd(int fd)
{
    ::fcntl(fd, F_SETFL, O_NONBLOCK);
    QByteArray received;
    bool ended = false;
    TestSupport::waitUntil([&] {
        char chunk[4096];
        // On the non-blocking socket, recv returns -1 while no data is ready, which does not count
        // as ended; only 0 means the server closed. If waitUntil gives up, whatever arrived so far
        // is returned.
        const ssize_t got = ::recv(fd, chunk, sizeof(chunk), 0);
        if (got > 0)
            received.append(chunk, qsizetype(got));
        ended = got == 0;
        return ended;
    });
    return received;
}

TEST_F(WatchSessionTest, AClientThatEndsItsSideAfterItsRequestStillGetsTheReply)
{
    // As `echo '{...}' | socat - UNIX-CONNECT:...` does: write, shut the writing side, read.
    const int fd = connectRaw(session->serverPath());
    ASSERT_GE(fd, 0);
    // A valid line, a bad line and a valid line without a line feed give two delegate messages,
    // two responses and one error, so the server must also handle the last unterminated line once
    // the client stops writing.
    const QByteArray request = "{\"counterValue\": 7}\nnot json\n{\"counterValue\": 8}";  // the last without a line feed
    ASSERT_EQ(::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL), ssize_t(request.size()));
    ::shutdown(fd, SHUT_WR);
    const QList<QByteArray> lines = readToEnd(fd).split('\n');
    ::close(fd);
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(delegate.messages.size(), 2);
    int replies = 0, errors = 0;
    for (const QByteArray& line : lines) {
        const auto decoded = WatchSessionServer::decodeMessage(line);
        // Each boolean adds 0 or 1.
        replies += decoded && decoded->contains(QStringLiteral("response"));
        errors += decoded && decoded->contains(QStringLiteral("error"));
    }
    EXPECT_EQ(replies, 2) << "both requests answered before the connection closes";
    EXPECT_EQ(errors, 1);
}

TEST_F(WatchSessionTest, ConnectionsBeyondTheCapAreRefusedAndTheServerCarriesOn)
{
    delegate.replyToMessages = false;
    std::vector<int> clients;
    // The test opens exactly kMaxConnections connections; each sends "{}" and the wait until the
    // delegate holds that many messages shows the server has taken them all before the extra
    // client tries.
    for (int i = 0; i < WatchSessionServer::kMaxConnections; ++i) {
        clients.push_back(connectRaw(session->serverPath()));
        ASSERT_GE(clients.back(), 0);
    }
    // Every held connection sends a message, so all of them have been taken by the server.
    for (int fd : clients)
        ASSERT_EQ(::send(fd, "{}\n", 3, MSG_NOSIGNAL), 3);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return delegate.messages.size() == WatchSessionServer::kMaxConnections; }));
    const int extra = connectRaw(session->serverPath());
    ASSERT_GE(extra, 0);
    // The extra client reads to end of file, so the refusal text has to arrive before the server
    // closes that connection.
    EXPECT_TRUE(readToEnd(extra).contains("too many connections"));
    ::close(extra);
    for (int fd : clients)
        ::close(fd);
    // Replies are turned back on so that a successful exchange gives a non-empty line; the loop
    // retries because the closes are only noticed as the event loop reaches them.
    delegate.replyToMessages = true;
    // The server notices the closed connections as its event loop gets to them; until then a new
    // client is still refused.
    QByteArray reply;
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        reply = exchange("{\"counterValue\": 1}\n");
        return !reply.isEmpty() && !reply.contains("too many connections");
    })) << "served again once connections closed; last answer: " << reply.constData();
}

TEST_F(WatchSessionTest, RunningOutOfFileDescriptorsKeepsTheSocketAndIsLogged)
{
    TestSupport::LogCapture log;
    rlimit original{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &original), 0);
    // Use up the descriptors: only the client's own socket fits under the lowered limit.
    std::vector<int> filler;
    rlimit lowered = original;
    // The soft limit is capped at 4096 so that filling it with dup stays bounded; for example, a
    // limit of 1,048,576 becomes 4096, and a limit of 1024 stays 1024.
    lowered.rlim_cur = std::min<rlim_t>(original.rlim_cur, 4096);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    for (int fd; (fd = ::dup(0)) >= 0;)
        filler.push_back(fd);
    ::close(filler.back());
    filler.pop_back();
    const int client = connectRaw(session->serverPath());
    ASSERT_GE(client, 0) << "the client itself still fits";
    ASSERT_EQ(::send(client, "{\"counterValue\": 5}\n", 20, MSG_NOSIGNAL), 20);
    // The result is kept and checked only after the descriptors and the limit are restored, so a
    // failure never leaves the process without descriptors.
    const bool warned = TestSupport::waitUntil([&] { return log.contains(QStringLiteral("cannot take a connection")); });
    // Give the descriptors back; the waiting connection is then taken and answered.
    for (int fd : filler)
        ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &original);
    EXPECT_TRUE(warned) << "the lack of descriptors is logged";
    EXPECT_TRUE(QFileInfo::exists(session->serverPath())) << "the socket file stays";
    ::fcntl(client, F_SETFL, O_NONBLOCK);
    QByteArray reply;
    // The reply is read until a line feed appears, which shows the connection waiting in the queue
    // was accepted and answered once descriptors were free.
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        char chunk[512];
        const ssize_t got = ::recv(client, chunk, sizeof(chunk), 0);
        if (got > 0)
            reply.append(chunk, qsizetype(got));
        return reply.contains('\n');
    })) << "the queued connection is served once descriptors are free";
    ::close(client);
    // A fresh exchange shows the server still takes new clients after running out of descriptors.
    EXPECT_FALSE(exchange("{\"counterValue\": 1}\n").isEmpty());
}

TEST_F(WatchSessionTest, MalformedLinesAreLoggedAtAStepNotOncePerLine)
{
    TestSupport::LogCapture log;
    QByteArray flood;
    for (int i = 0; i < 500; ++i)
        flood += "garbage\n";
    const int fd = connectRaw(session->serverPath());
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::send(fd, flood.constData(), size_t(flood.size()), MSG_NOSIGNAL), ssize_t(flood.size()));
    ::shutdown(fd, SHUT_WR);
    // All 500 garbage lines are answered one by one, yet only one "Malformed watch message" line
    // may appear in the log for the whole burst.
    EXPECT_EQ(readToEnd(fd).count("malformed message"), 500) << "every line is still answered";
    ::close(fd);
    const QStringList messages = log.messages();
    const auto logged = std::count_if(messages.begin(), messages.end(),
                                      [](const QString& m) { return m.contains(QStringLiteral("Malformed watch message")); });
    EXPECT_EQ(logged, 1);
}

}  // namespace
