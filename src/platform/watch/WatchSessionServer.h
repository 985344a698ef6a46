#pragma once
#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;
class QTimer;

/// The socket half of WatchSession: a Unix-domain socket (user-only access) that accepts local
/// connections, splits what they send into lines, decodes each line as one JSON object and
/// writes replies back. Lives on the session's thread; every member runs there.
///
/// Resilience: the listening socket stays open whatever happens to one accept. When the
/// process is out of file descriptors, waiting connections are left in the queue, one warning
/// says so, and accepting resumes a moment later (the socket file never goes away while the
/// session lives). At most kMaxConnections are served at once; a further client is answered
/// {"error": "too many connections"} and closed. A client that ends its side after its request
/// (a half-close) still gets the replies to what it sent, then the connection closes; a message
/// that will get no reply (abandonReply()) no longer holds it, and replies that never come
/// release it after kHalfClosedGraceMs. With an idle time-out set (setIdleTimeout()), a
/// connection that sends nothing for that long while no reply is owed to it is closed, so
/// clients that connect and go quiet cannot hold every place. Malformed lines are logged at
/// most once per kMalformedLogIntervalMs, with the number left unlogged.
class WatchSessionServer : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxConnections = 32;
    static constexpr int kAcceptRetryMs = 250;
    static constexpr int kHalfClosedGraceMs = 10000;
    static constexpr int kMalformedLogIntervalMs = 10000;

    /// Called on the server's thread for every well-formed message.
    using MessageHandler = std::function<void(const QVariantMap& message, quint64 connectionId)>;

    WatchSessionServer(QString serverPath, qint64 maxMessageBytes, MessageHandler onMessage);
    ~WatchSessionServer() override;

    /// Closes connections that stay silent for `milliseconds` with no reply owed (0: never,
    /// the default). Applies to connections accepted from now on.
    void setIdleTimeout(int milliseconds) { idleTimeoutMs_ = milliseconds; }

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
    /// One message of the connection will get no reply.
    void abandonReply(quint64 connectionId);
    /// Closes every connection and the server, and removes the socket file.
    void close();

private:
    struct Connection {
        int fd = -1;
        std::unique_ptr<QSocketNotifier> reader;
        std::unique_ptr<QSocketNotifier> writer;
        QByteArray pending;         // bytes after the last complete line
        QByteArray outbox;          // replies not yet written
        int awaitingReplies = 0;    // messages handed on and not answered yet
        bool peerDone = false;      // the client will send nothing more
        bool closing = false;       // close once the outbox is written
        std::unique_ptr<QTimer> grace;  // half-closed and still waiting for replies
        std::unique_ptr<QTimer> idle;   // restarted by every read; closes a silent connection
    };

    void acceptConnections();
    void pauseAccepting(const char* reason);
    void readMessages(quint64 connectionId);
    void handleLine(quint64 connectionId, Connection& connection, const QByteArray& line);
    void refuseOversizedMessage(Connection& connection);
    void send(quint64 connectionId, const QByteArray& bytes);
    void flush(quint64 connectionId);
    void closeWhenDone(quint64 connectionId);
    void drop(quint64 connectionId);
    void closeIfIdle(quint64 connectionId);
    bool anotherServerAnswers() const;
    void logMalformedLine();

    const QString serverPath_;
    const qint64 maxMessageBytes_;
    const MessageHandler onMessage_;
    int listenFd_ = -1;
    std::unique_ptr<QSocketNotifier> acceptNotifier_;
    bool acceptPaused_ = false;
    QHash<quint64, std::shared_ptr<Connection>> connections_;
    quint64 nextConnectionId_ = 1;
    QElapsedTimer malformedLogClock_;
    int unloggedMalformedLines_ = 0;
    int idleTimeoutMs_ = 0;
};
