/*
 * Puts a WatchSessionServer on a local socket path, capped at kMaxPayloadBytes per payload and
 * kIdleTimeoutMs of silence per connection. Each payload it reads is acknowledged on its
 * connection and then handed to the caller's handler on a later main-queue turn. open() starts
 * listening, and the destructor closes the server, which is the channel's child.
 */
#include "platform/push/PushChannel.h"

#include <QDir>
#include <QLoggingCategory>
#include <QPointer>
#include <QStandardPaths>

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/MainQueue.h"
#include "platform/push/PushDeviceToken.h"
#include "platform/watch/WatchSessionServer.h"

Q_LOGGING_CATEGORY(lcPushChannel, "sonarium.push.channel")

QByteArray PushChannel::deviceToken() const
{
    return PushDeviceToken::installationToken();
}

QString PushChannel::defaultServerPath()
{
    // Without a runtime location the socket goes in the temporary directory, not at a path
    // relative to the working directory.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = FileSystem::temporaryDirectory();
    return QDir(folder).filePath(QStringLiteral("sonarium-push.sock"));
}

PushChannel::PushChannel(QString serverPath, PayloadHandler onPayload, QObject* parent)
    : QObject(parent), serverPath_(std::move(serverPath))
{
    // The server's callback and the queued handler both hold a QPointer, so a payload that arrives
    // or is still queued after the channel is destroyed is dropped instead of reaching freed
    // memory.
    QPointer<PushChannel> self(this);
    server_ = new WatchSessionServer(serverPath_, kMaxPayloadBytes,
                                     [self, onPayload = std::move(onPayload)](const QVariantMap& payload, quint64 connection) {
                                         if (!self)
                                             return;
                                         // The sender is answered before the handler has run, so
                                         // the acknowledgement says only that the payload arrived.
                                         self->server_->reply(connection, {{QStringLiteral("received"), true}});
                                         // Handled after this read, so a handler may open screens freely.
                                         MainQueue::async([self, onPayload, payload] {
                                             if (self)
                                                 onPayload(payload);
                                         });
                                     });
    server_->setParent(this);
    server_->setIdleTimeout(kIdleTimeoutMs);
}

void PushChannel::setIdleTimeoutForTesting(int milliseconds)
{
    server_->setIdleTimeout(milliseconds);
}

PushChannel::~PushChannel()
{
    server_->close();
}

bool PushChannel::open()
{
    const bool listening = server_->listen();
    if (listening)
        qCInfo(lcPushChannel) << "Push channel listening at" << serverPath_;
    return listening;
}
