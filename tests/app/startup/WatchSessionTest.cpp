/*
 * Exercises WatchSession, a local-socket server that reads newline-terminated JSON objects, passes
 * well-formed ones to its delegate and writes back one line per reply or error. Each test gets a
 * fresh session on a uniquely named socket in a temporary folder, with a recording delegate
 * attached before activation. exchange opens its own connection, writes raw bytes and returns the
 * first line sent back. Replies are decoded with WatchSessionServer::decodeMessage. The cases
 * cover malformed and oversized input, a delegate that does not reply, the socket file's
 * permissions and a second session on a path already in use.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QUuid>

#include "platform/foundation/MainQueue.h"
#include "platform/watch/WatchSession.h"
#include "platform/watch/WatchSessionServer.h"
#include "support/TestSupport.h"

namespace {

/// Records what reaches the delegate and answers every message with a fixed reply.
class RecordingWatchDelegate : public WatchSessionDelegate {
public:
    // Records the message and the thread before deciding whether to reply, so the silent case is
    // still counted.
    void sessionDidReceiveMessage(const QVariantMap& message, const ReplyHandler& replyHandler) override
    {
        messages.append(message);
        // Kept per message so a test can check that delivery happens on the main thread.
        onMainThread.append(MainQueue::isMainThread());
        if (replyToMessages)
            replyHandler({{QStringLiteral("response"), QVariantMap{{QStringLiteral("peak"), 42}}}});
    }
    QList<QVariantMap> messages;
    QList<bool> onMainThread;
    // Cleared by one test to check that a message left unanswered produces no line at all.
    bool replyToMessages = true;
};

class WatchSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The UUID, in its 32-hex-digit Id128 form, gives every test its own socket name inside
        // the temporary folder.
        session = std::make_unique<WatchSession>(folder.filePath(QStringLiteral("watch-%1.sock").arg(QUuid::createUuid().toString(QUuid::Id128))));
        session->setDelegate(&delegate);
        // Activation must succeed, or setup fails and the test body does not run.
        ASSERT_TRUE(session->activateSession());
    }

    /// Connects, writes `bytes` and answers the first line the session sends back ("" on none).
    QByteArray exchange(const QByteArray& bytes, int timeoutMs = 3000)
    {
        QLocalSocket socket;
        socket.connectToServer(session->serverPath());
        EXPECT_TRUE(socket.waitForConnected(2000));
        socket.write(bytes);
        socket.flush();
        // The wait's result is ignored: on timeout canReadLine below is false and an empty array
        // comes back, which the silent test expects.
        TestSupport::waitUntil([&] { return socket.canReadLine(); }, timeoutMs);
        // trimmed drops the line ending so the reply decodes as JSON.
        return socket.canReadLine() ? socket.readLine().trimmed() : QByteArray();
    }

    QTemporaryDir folder;
    RecordingWatchDelegate delegate;
    std::unique_ptr<WatchSession> session;
};

TEST_F(WatchSessionTest, WellFormedMessageReachesDelegateOnMainThreadAndIsAnswered)
{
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
    // Three kinds of bad input: not JSON, a JSON array instead of an object, and a truncated
    // object. Each is sent on its own connection.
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
    // The string value alone is kMaxMessageBytes + 10 bytes, so the line is over the limit
    // whatever framing bytes are counted.
    const QByteArray huge = "{\"counterValue\": \"" + QByteArray(WatchSession::kMaxMessageBytes + 10, 'x') + "\"}\n";
    const auto decoded = WatchSessionServer::decodeMessage(exchange(huge));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->value(QStringLiteral("error")).toString(), QStringLiteral("message too long"));
    EXPECT_TRUE(delegate.messages.isEmpty());
}

TEST_F(WatchSessionTest, MessageWithoutReplyLeavesTheConnectionSilent)
{
    delegate.replyToMessages = false;
    // A short 500 ms timeout, because no reply is expected and the wait always runs to its end.
    EXPECT_TRUE(exchange("{\"counterValue\": \"StopMeasurement\"}\n", 500).isEmpty());
    EXPECT_EQ(delegate.messages.size(), 1);
}

TEST_F(WatchSessionTest, SocketIsPrivateToTheUser)
{
    const QFileInfo info(session->serverPath());
    ASSERT_TRUE(info.exists());
    // No group or other read or write bit may be set; the owner's bits are not checked.
    EXPECT_FALSE(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
}

TEST_F(WatchSessionTest, SecondSessionDoesNotTakeOverALiveSocket)
{
    // Uses the same path as the live session from SetUp.
    WatchSession second(session->serverPath());
    EXPECT_FALSE(second.activateSession());
    // The first session still answers on the shared path, so the second did not remove or replace
    // its socket.
    EXPECT_FALSE(exchange("{\"counterValue\": 1}\n").isEmpty());
}

}  // namespace
