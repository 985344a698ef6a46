/*
 * Runs the watch message session. The constructor builds a WatchSessionServer and moves it onto
 * the session's own thread. activateSession starts that thread and has the server listen there.
 * Each decoded message is posted back to the main thread, where deliver hands it to the delegate.
 * deliver pairs every message with a shared reply state, so the server hears either one reply or,
 * once every copy of the reply handler is destroyed, that none will come. The destructor closes
 * and deletes the server on its own thread before stopping that thread.
 */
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
    // RuntimeLocation can come back empty; the temporary directory is then used in its place.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = FileSystem::temporaryDirectory();
    return QDir(folder).filePath(QStringLiteral("sonarium-watch.sock"));
}

WatchSession::WatchSession(QString serverPath, QObject* parent)
    : QObject(parent), serverPath_(std::move(serverPath))
{
    thread_.setObjectName(QStringLiteral("WatchSession"));
    // A guarded pointer: the server's handler runs on the socket thread and can fire after this
    // session is gone, so the queued main-thread call checks it before delivering.
    QPointer<WatchSession> self(this);
    server_ = new WatchSessionServer(serverPath_, kMaxMessageBytes,
                                     [self](const QVariantMap& message, quint64 connectionId) {
                                         // The socket's thread must not touch the delegate: hop to the main thread.
                                         MainQueue::async([self, message, connectionId] {
                                             if (self)
                                                 self->deliver(message, connectionId);
                                         });
                                     });
    // thread_ is not started until activateSession, so until then no queued call runs on the
    // server.
    server_->moveToThread(&thread_);
}

WatchSession::~WatchSession()
{
    // A running thread owns the server. It is closed and deleted there while the main thread
    // blocks, and only then is the loop quit and joined.
    if (thread_.isRunning()) {
        WatchSessionServer* server = server_;
        QMetaObject::invokeMethod(server, [server] { server->close(); delete server; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    } else {
        // The thread never ran, so the server can be deleted on this thread.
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
    // Blocks until listen returns on the server's thread. A false result leaves activated_ false,
    // so a later call tries again.
    QMetaObject::invokeMethod(server_, &WatchSessionServer::listen, Qt::BlockingQueuedConnection, &listening);
    activated_ = listening;
    if (listening)
        qCInfo(lcWatchSession) << "Watch session listening at" << serverPath_;
    return activated_;
}

void WatchSession::deliver(const QVariantMap& message, quint64 connectionId)
{
    // Tells the server how the message ends: one reply, or none once every copy of the reply
    // handler is gone (so a connection the client has closed does not wait for it).
    struct ReplyState {
        QPointer<WatchSessionServer> server;
        quint64 connectionId = 0;
        bool replied = false;
        ~ReplyState()
        {
            if (replied || !server)
                return;
            QMetaObject::invokeMethod(server, [server = server, id = connectionId] {
                if (server)
                    server->abandonReply(id);
            }, Qt::QueuedConnection);
        }
    };
    // The state is made before the delegate check so that on the early return it is destroyed
    // unreplied and queues abandonReply, which still lowers the connection's count of awaited
    // replies.
    auto state = std::make_shared<ReplyState>();
    state->server = server_;
    state->connectionId = connectionId;
    if (!delegate_) {
        qCWarning(lcWatchSession) << "Watch message dropped: the session has no delegate";
        return;
    }
    delegate_->sessionDidReceiveMessage(message, [state](const QVariantMap& reply) {
        // Second and later calls, or calls after the server is gone, do nothing. replied also
        // tells the destructor not to abandon.
        if (state->replied || !state->server)
            return;
        state->replied = true;
        // The reply is written on the server's thread, and the pointer is checked again there in
        // case the server was deleted meanwhile.
        QMetaObject::invokeMethod(state->server, [server = state->server, id = state->connectionId, reply] {
            if (server)
                server->reply(id, reply);
        }, Qt::QueuedConnection);
    });
}
