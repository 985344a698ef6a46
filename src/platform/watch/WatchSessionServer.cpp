#include "platform/watch/WatchSessionServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWatchServer, "sonarium.watch")

WatchSessionServer::WatchSessionServer(QString serverPath, qint64 maxMessageBytes, MessageHandler onMessage)
    : serverPath_(std::move(serverPath)), maxMessageBytes_(maxMessageBytes), onMessage_(std::move(onMessage))
{
}

std::optional<QVariantMap> WatchSessionServer::decodeMessage(const QByteArray& line)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object().toVariantMap();
}

QByteArray WatchSessionServer::encodeMessage(const QVariantMap& message)
{
    return QJsonDocument(QJsonObject::fromVariantMap(message)).toJson(QJsonDocument::Compact) + '\n';
}

bool WatchSessionServer::listen()
{
    if (server_)
        return server_->isListening();
    // Listening replaces whatever file is at the path, so first make sure no live server of
    // another instance is there; only a stale socket file may be removed.
    if (anotherServerAnswers()) {
        qCWarning(lcWatchServer) << "Another instance already listens at" << serverPath_;
        return false;
    }
    QLocalServer::removeServer(serverPath_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(serverPath_)) {
        qCWarning(lcWatchServer) << "Cannot listen at" << serverPath_ << ":" << server_->errorString();
        return false;
    }
    connect(server_, &QLocalServer::newConnection, this, &WatchSessionServer::acceptConnections);
    return true;
}

bool WatchSessionServer::anotherServerAnswers() const
{
    QLocalSocket probe;
    probe.connectToServer(serverPath_);
    return probe.waitForConnected(200);
}

void WatchSessionServer::acceptConnections()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        const quint64 id = nextConnectionId_++;
        connections_.insert(id, Connection{socket, {}});
        connect(socket, &QLocalSocket::readyRead, this, [this, id] { readMessages(id); });
        connect(socket, &QLocalSocket::disconnected, this, [this, id, socket] {
            connections_.remove(id);
            socket->deleteLater();
        });
    }
}

void WatchSessionServer::readMessages(quint64 connectionId)
{
    auto it = connections_.find(connectionId);
    if (it == connections_.end() || !it->socket)
        return;
    Connection& connection = *it;
    connection.pending += connection.socket->readAll();
    qsizetype lineEnd;
    while ((lineEnd = connection.pending.indexOf('\n')) >= 0) {
        if (lineEnd > maxMessageBytes_) {
            refuseOversizedMessage(connection);
            return;
        }
        const QByteArray line = connection.pending.left(lineEnd);
        connection.pending.remove(0, lineEnd + 1);
        if (line.trimmed().isEmpty())
            continue;
        if (const auto message = decodeMessage(line)) {
            onMessage_(*message, connectionId);
        } else {
            qCWarning(lcWatchServer) << "Malformed message ignored at" << serverPath_;
            connection.socket->write(encodeMessage({{QStringLiteral("error"), QStringLiteral("malformed message")}}));
        }
    }
    if (connection.pending.size() > maxMessageBytes_)
        refuseOversizedMessage(connection);
}

void WatchSessionServer::refuseOversizedMessage(Connection& connection)
{
    qCWarning(lcWatchServer) << "Message at" << serverPath_ << "longer than" << maxMessageBytes_ << "bytes: closing the connection";
    connection.pending.clear();
    connection.socket->write(encodeMessage({{QStringLiteral("error"), QStringLiteral("message too long")}}));
    connection.socket->disconnectFromServer();
}

void WatchSessionServer::reply(quint64 connectionId, const QVariantMap& reply)
{
    const Connection connection = connections_.value(connectionId);
    if (connection.socket)
        connection.socket->write(encodeMessage(reply));
}

void WatchSessionServer::close()
{
    for (const Connection& connection : std::as_const(connections_)) {
        if (connection.socket)
            connection.socket->abort();
    }
    connections_.clear();
    if (server_)
        server_->close();
}
