#include "platform/watch/WatchSession.h"

#include <QDir>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <memory>

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/MainQueue.h"
#include "platform/registry/SharedInstance.h"
#include "platform/watch/WatchSessionServer.h"

Q_LOGGING_CATEGORY(lcWatchSession, "sonarium.watch")

WatchSession& WatchSession::defaultSession()
{
    return SharedInstance<WatchSession>::get([] { return new WatchSession(defaultServerPath()); });
}

QString WatchSession::defaultServerPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = FileSystem::temporaryDirectory();
    return QDir(folder).filePath(QStringLiteral("sonarium-watch.sock"));
}

WatchSession::WatchSession(QString serverPath, QObject* parent)
    : QObject(parent), serverPath_(std::move(serverPath))
{
    thread_.setObjectName(QStringLiteral("WatchSession"));
    QPointer<WatchSession> self(this);
    server_ = new WatchSessionServer(serverPath_, kMaxMessageBytes,
                                     [self](const QVariantMap& message, quint64 connectionId) {
                                         // The socket's thread must not touch the delegate: hop to the main thread.
                                         MainQueue::async([self, message, connectionId] {
                                             if (self)
                                                 self->deliver(message, connectionId);
                                         });
                                     });
    server_->moveToThread(&thread_);
}

WatchSession::~WatchSession()
{
    if (thread_.isRunning()) {
        WatchSessionServer* server = server_;
        QMetaObject::invokeMethod(server, [server] { server->close(); delete server; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    } else {
        delete server_;
    }
}

bool WatchSession::activateSession()
{
    if (activated_)
        return true;
    if (!thread_.isRunning())
        thread_.start();
    bool listening = false;
    QMetaObject::invokeMethod(server_, &WatchSessionServer::listen, Qt::BlockingQueuedConnection, &listening);
    activated_ = listening;
    if (listening)
        qCInfo(lcWatchSession) << "Watch session listening at" << serverPath_;
    return activated_;
}

void WatchSession::deliver(const QVariantMap& message, quint64 connectionId)
{
    if (!delegate_) {
        qCWarning(lcWatchSession) << "Watch message dropped: the session has no delegate";
        return;
    }
    QPointer<WatchSessionServer> server(server_);
    auto replied = std::make_shared<bool>(false);
    delegate_->sessionDidReceiveMessage(message, [server, connectionId, replied](const QVariantMap& reply) {
        if (*replied || !server)
            return;
        *replied = true;
        QMetaObject::invokeMethod(server, [server, connectionId, reply] {
            if (server)
                server->reply(connectionId, reply);
        }, Qt::QueuedConnection);
    });
}
