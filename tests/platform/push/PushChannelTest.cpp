// The push-message socket against real local clients: payloads are acknowledged and handed on,
// and clients that connect and stay silent cannot hold every place.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/push/PushChannel.h"
#include "platform/watch/WatchSessionServer.h"
#include "support/TestSupport.h"

namespace {

using TestSupport::waitUntil;

/// Sends one payload line on `socket` and answers the reply line.
QByteArray sendPayloadOn(QLocalSocket& socket, const QVariantMap& payload)
{
    socket.write(QJsonDocument(QJsonObject::fromVariantMap(payload)).toJson(QJsonDocument::Compact) + '\n');
    socket.flush();
    QByteArray reply;
    waitUntil([&] {
        reply += socket.readAll();
        return reply.contains('\n') || socket.state() == QLocalSocket::UnconnectedState;
    }, 10000);
    return reply;
}

}  // namespace

TEST(PushChannel, SilentClientsAreClosedSoANewSenderIsServed)
{
    int payloads = 0;
    PushChannel channel(QDir::temp().filePath(QStringLiteral("push.sock")), [&](const QVariantMap&) { ++payloads; });
    channel.setIdleTimeoutForTesting(200);
    ASSERT_TRUE(channel.open());

    // Every place taken by a client that connects and says nothing. The server shares this
    // thread, so the connections are made while the event loop runs.
    std::vector<std::unique_ptr<QLocalSocket>> silent;
    for (int i = 0; i < WatchSessionServer::kMaxConnections; ++i) {
        silent.push_back(std::make_unique<QLocalSocket>());
        silent.back()->connectToServer(channel.serverPath());
        ASSERT_TRUE(waitUntil([&] { return silent.back()->state() == QLocalSocket::ConnectedState; })) << i;
    }
    EXPECT_TRUE(waitUntil([&] {
        return std::all_of(silent.begin(), silent.end(),
                           [](const auto& socket) { return socket->state() == QLocalSocket::UnconnectedState; });
    }, 10000)) << "silent clients are closed after the idle time-out";

    QLocalSocket sender;
    sender.connectToServer(channel.serverPath());
    ASSERT_TRUE(waitUntil([&] { return sender.state() == QLocalSocket::ConnectedState; }));
    const QByteArray reply = sendPayloadOn(sender, {{QStringLiteral("aps"), QVariantMap{{QStringLiteral("badge"), 1}}}});
    EXPECT_TRUE(reply.contains("\"received\":true")) << reply.constData();
    EXPECT_TRUE(waitUntil([&] { return payloads == 1; }));
}
