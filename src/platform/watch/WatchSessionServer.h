#pragma once
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class QLocalServer;
class QLocalSocket;

/// The socket half of WatchSession (and of the desktop push channel): accepts local
/// connections, splits what they send into lines, decodes each line as one JSON object and writes replies back. Lives on its owner's
/// thread (the watch session's own, the push channel's main thread); every member runs there.
class WatchSessionServer : public QObject {
    Q_OBJECT
public:
    /// Called on the server's thread for every well-formed message.
    using MessageHandler = std::function<void(const QVariantMap& message, quint64 connectionId)>;

    WatchSessionServer(QString serverPath, qint64 maxMessageBytes, MessageHandler onMessage);

    /// One line of the wire format: a JSON object; nothing for anything else.
    static std::optional<QVariantMap> decodeMessage(const QByteArray& line);
    /// A compact JSON object followed by a line feed.
    static QByteArray encodeMessage(const QVariantMap& message);

public slots:
    /// Starts listening (user-only access); replaces a stale socket file but never the socket
    /// of a live server. Answers whether it listens.
    bool listen();
    /// Writes `reply` to the connection when it is still open.
    void reply(quint64 connectionId, const QVariantMap& reply);
    /// Closes every connection and the server.
    void close();

private:
    void acceptConnections();
    void readMessages(quint64 connectionId);
    bool anotherServerAnswers() const;

    const QString serverPath_;
    const qint64 maxMessageBytes_;
    const MessageHandler onMessage_;
    QLocalServer* server_ = nullptr;
    struct Connection {
        QPointer<QLocalSocket> socket;
        QByteArray pending;  // bytes after the last complete line
    };
    void refuseOversizedMessage(Connection& connection);

    QHash<quint64, Connection> connections_;
    quint64 nextConnectionId_ = 1;
};
