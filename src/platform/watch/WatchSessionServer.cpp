/*
 * Serves the watch session's Unix-domain socket with POSIX calls driven by QSocketNotifiers on the
 * owning thread. listen binds only after probing for a live server, acceptConnections turns each
 * client into a Connection keyed by an increasing id, and readMessages splits incoming bytes into
 * newline-ended JSON objects for the message handler. reply and abandonReply each settle one
 * awaited reply. Output goes through the connection's outbox: send appends, and flush writes until
 * the socket would block and then waits on the write notifier. closeWhenDone decides when a
 * connection ends and drop tears it down; methods look the connection up by id each time, since an
 * earlier step may have dropped it.
 */
#include "platform/watch/WatchSessionServer.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcWatchServer, "sonarium.watch")

namespace {
constexpr int kListenBacklog = 16;
constexpr qsizetype kReadChunk = 16 * 1024;

// Accept failing for lack of descriptors or memory leaves the client queued, and the notifier
// would keep firing, so accepting pauses instead of spinning.
bool isOutOfDescriptors(int error)
{
    return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}
}  // namespace

WatchSessionServer::WatchSessionServer(QString serverPath, qint64 maxMessageBytes, MessageHandler onMessage)
    : serverPath_(std::move(serverPath)), maxMessageBytes_(maxMessageBytes), onMessage_(std::move(onMessage))
{
}

WatchSessionServer::~WatchSessionServer()
{
    close();
}

std::optional<QVariantMap> WatchSessionServer::decodeMessage(const QByteArray& line)
{
    // Anything but an error-free parse yielding a JSON object, such as an array, a number or
    // trailing text, counts as malformed.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object().toVariantMap();
}

QByteArray WatchSessionServer::encodeMessage(const QVariantMap& message)
{
    // Compact output holds no raw line feed (strings escape it), so the appended one ends exactly
    // one message line.
    return QJsonDocument(QJsonObject::fromVariantMap(message)).toJson(QJsonDocument::Compact) + '\n';
}

bool WatchSessionServer::listen()
{
    // Calling listen while already listening keeps the socket and reports success.
    if (listenFd_ >= 0)
        return true;
    // Binding needs the path free, so first make sure no live server of another instance is
    // there; only a stale socket file may be removed.
    if (anotherServerAnswers()) {
        qCWarning(lcWatchServer) << "Another watch session already listens at" << serverPath_;
        return false;
    }
    const QByteArray path = QFile::encodeName(serverPath_);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must keep room for the terminating zero byte that address{} supplies, so a path of
    // exactly sizeof(sun_path) bytes is refused as well.
    if (path.size() >= qsizetype(sizeof(address.sun_path))) {
        qCWarning(lcWatchServer) << "Watch session path too long:" << serverPath_;
        return false;
    }
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    ::unlink(path.constData());
    // The unlink above clears a stale socket file, which would otherwise make bind fail with the
    // address in use.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        qCWarning(lcWatchServer) << "Watch session cannot make its socket:" << std::strerror(errno);
        return false;
    }
    // The socket is this user's only: made 0600 before anyone can connect.
    const mode_t previousMask = ::umask(0177);
    // bind creates the socket file under the mask 0177, so only the owner may read and write it.
    // The mask is process-wide and is restored right after.
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    // Saved before later calls can change errno, so the log shows bind's error when bind failed
    // and listen's otherwise.
    const int bindError = errno;
    ::umask(previousMask);
    if (!bound || ::listen(fd, kListenBacklog) != 0) {
        qCWarning(lcWatchServer) << "Watch session cannot listen at" << serverPath_ << ":"
                                 << std::strerror(bound ? errno : bindError);
        ::close(fd);
        return false;
    }
    listenFd_ = fd;
    // The listening socket is non-blocking; the notifier fires while clients wait, and
    // acceptConnections drains them.
    acceptNotifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(acceptNotifier_.get(), &QSocketNotifier::activated, this, &WatchSessionServer::acceptConnections);
    return true;
}

bool WatchSessionServer::anotherServerAnswers() const
{
    // A connection within 200 ms means a live server. A stale file with no listener, or no file at
    // all, fails to connect, so the path may be taken.
    QLocalSocket probe;
    probe.connectToServer(serverPath_);
    return probe.waitForConnected(200);
}

void WatchSessionServer::acceptConnections()
{
    while (listenFd_ >= 0) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (isOutOfDescriptors(errno))
                pauseAccepting(std::strerror(errno));
            else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED)
                qCWarning(lcWatchServer) << "Watch session could not accept a connection:" << std::strerror(errno);
            // EINTR and ECONNABORTED (a client that left while queued) retry at once. EAGAIN ends
            // the loop, with the queue empty, and so does any other error.
            if (errno != EINTR && errno != ECONNABORTED)
                return;
            continue;
        }
        // Past kMaxConnections the client still gets one error line before its socket closes. The
        // send is best effort, and MSG_NOSIGNAL keeps a gone peer from raising SIGPIPE.
        if (connections_.size() >= kMaxConnections) {
            qCWarning(lcWatchServer) << "Watch session refuses a connection: already" << kMaxConnections << "open";
            const QByteArray refusal = encodeMessage({{QStringLiteral("error"), QStringLiteral("too many connections")}});
            [[maybe_unused]] const ssize_t written = ::send(fd, refusal.constData(), size_t(refusal.size()), MSG_NOSIGNAL);
            ::close(fd);
            continue;
        }
        // Ids only grow, so a late reply or timer for a dropped connection finds nothing under its
        // id rather than a newer connection.
        const quint64 id = nextConnectionId_++;
        auto connection = std::make_shared<Connection>();
        connection->fd = fd;
        connection->reader = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        connect(connection->reader.get(), &QSocketNotifier::activated, this, [this, id] { readMessages(id); });
        connection->writer = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
        // The write notifier stays off until flush meets a full socket buffer; a writable socket
        // would otherwise wake it constantly.
        connection->writer->setEnabled(false);
        connect(connection->writer.get(), &QSocketNotifier::activated, this, [this, id] {
            flush(id);
            closeWhenDone(id);
        });
        // With idleTimeoutMs_ at zero or below there is no idle timer, and connection->idle stays
        // null.
        if (idleTimeoutMs_ > 0) {
            connection->idle = std::make_unique<QTimer>();
            connection->idle->setSingleShot(true);
            connect(connection->idle.get(), &QTimer::timeout, this, [this, id] { closeIfIdle(id); });
            connection->idle->start(idleTimeoutMs_);
        }
        connections_.insert(id, connection);
    }
}

void WatchSessionServer::closeIfIdle(quint64 connectionId)
{
    const std::shared_ptr<Connection> connection = connections_.value(connectionId);
    if (!connection)
        return;
    // Waiting on the delegate's reply or on buffered output is not client silence, so the timer
    // restarts for another full period.
    if (connection->awaitingReplies > 0 || !connection->outbox.isEmpty()) {
        connection->idle->start(idleTimeoutMs_);  // the wait is ours, not the client's
        return;
    }
    qCInfo(lcWatchServer) << "Closing a connection silent for" << idleTimeoutMs_ << "ms at" << serverPath_;
    drop(connectionId);
}

void WatchSessionServer::pauseAccepting(const char* reason)
{
    // The waiting connection stays queued on the listening socket; try again shortly.
    if (!acceptPaused_)
        qCWarning(lcWatchServer) << "Watch session cannot take a connection now (" << reason
                                 << "); it waits and the session keeps listening";
    acceptPaused_ = true;
    acceptNotifier_->setEnabled(false);
    QTimer::singleShot(kAcceptRetryMs, this, [this] {
        if (listenFd_ < 0)
            return;
        acceptNotifier_->setEnabled(true);
        // Accepting counts as resumed only once a new connection lands. If the retry hits the
        // limit again, acceptConnections pauses anew with the flag still set, so no second warning
        // is logged.
        const int before = int(connections_.size());
        acceptConnections();
        if (connections_.size() > before && acceptPaused_) {
            acceptPaused_ = false;
            qCInfo(lcWatchServer) << "Watch session takes connections again";
        }
    });
}

void WatchSessionServer::readMessages(quint64 connectionId)
{
    const std::shared_ptr<Connection> connection = connections_.value(connectionId);
    if (!connection)
        return;
    // Reads repeat until the socket would block, so the notifier does not fire again for data
    // already there.
    char chunk[kReadChunk];
    for (;;) {
        const ssize_t got = ::recv(connection->fd, chunk, sizeof(chunk), 0);
        if (got > 0) {
            if (connection->idle)
                connection->idle->start(idleTimeoutMs_);
            connection->pending.append(chunk, qsizetype(got));
            // Reading stops once more than maxMessageBytes_ are buffered with no line feed in
            // them. For example, with a 64 KiB limit, 65 KiB without a line feed cannot hold a
            // valid line, and the checks below refuse it.
            if (connection->pending.size() > maxMessageBytes_ && connection->pending.indexOf('\n') < 0)
                break;  // handled below: no line can end within the limit
            continue;
        }
        if (got == 0) {
            // recv returning 0 is the client's end of stream. The reader is turned off because the
            // socket would stay readable from then on.
            connection->peerDone = true;
            connection->reader->setEnabled(false);
            break;
        }
        if (errno == EINTR)
            continue;
        // Any other error means a broken connection, which is dropped without writing anything
        // more.
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            drop(connectionId);
            return;
        }
        break;
    }
    qsizetype lineEnd;
    // Each full line is cut from pending before it is handled. Once closing is set, no further
    // line is taken.
    while (!connection->closing && (lineEnd = connection->pending.indexOf('\n')) >= 0) {
        // lineEnd is the line's length without its line feed, so a line of exactly
        // maxMessageBytes_ bytes passes and one byte more is refused.
        if (lineEnd > maxMessageBytes_) {
            refuseOversizedMessage(*connection);
            break;
        }
        const QByteArray line = connection->pending.left(lineEnd);
        connection->pending.remove(0, lineEnd + 1);
        handleLine(connectionId, *connection, line);
    }
    // A partial line already past the limit can never become valid, so it is refused now rather
    // than buffered further.
    if (!connection->closing && connection->pending.size() > maxMessageBytes_)
        refuseOversizedMessage(*connection);
    if (connection->peerDone && !connection->closing && !connection->pending.trimmed().isEmpty()) {
        // The last line of a client that ended its side without a line feed.
        const QByteArray line = connection->pending;
        connection->pending.clear();
        handleLine(connectionId, *connection, line);
    }
    // Error replies may be queued, so flush runs first; closeWhenDone then ends a closing or
    // finished connection.
    flush(connectionId);
    closeWhenDone(connectionId);
}

void WatchSessionServer::handleLine(quint64 connectionId, Connection& connection, const QByteArray& line)
{
    // Blank or whitespace-only lines are skipped without a reply.
    if (line.trimmed().isEmpty())
        return;
    if (const auto message = decodeMessage(line)) {
        // Counted before the handler runs. The matching reply or abandonReply arrives later
        // through a queued call, and until then the connection is kept open.
        ++connection.awaitingReplies;
        onMessage_(*message, connectionId);
    } else {
        logMalformedLine();
        send(connectionId, encodeMessage({{QStringLiteral("error"), QStringLiteral("malformed message")}}));
    }
}

void WatchSessionServer::logMalformedLine()
{
    // At most one warning per kMalformedLogIntervalMs; lines in between are only counted, and the
    // next warning reports how many.
    if (malformedLogClock_.isValid() && malformedLogClock_.elapsed() < kMalformedLogIntervalMs) {
        ++unloggedMalformedLines_;
        return;
    }
    if (unloggedMalformedLines_ > 0)
        qCWarning(lcWatchServer) << "Malformed watch message ignored (and" << unloggedMalformedLines_
                                 << "more since the last report)";
    else
        qCWarning(lcWatchServer) << "Malformed watch message ignored";
    unloggedMalformedLines_ = 0;
    malformedLogClock_.start();
}

void WatchSessionServer::refuseOversizedMessage(Connection& connection)
{
    qCWarning(lcWatchServer) << "Watch message longer than" << maxMessageBytes_ << "bytes: closing the connection";
    // The buffered bytes are discarded and the error line queued. The caller's flush and
    // closeWhenDone send it and then drop the connection because closing is set.
    connection.pending.clear();
    connection.outbox += encodeMessage({{QStringLiteral("error"), QStringLiteral("message too long")}});
    connection.closing = true;
    if (connection.reader)
        connection.reader->setEnabled(false);
}

void WatchSessionServer::reply(quint64 connectionId, const QVariantMap& reply)
{
    const std::shared_ptr<Connection> connection = connections_.value(connectionId);
    if (!connection)
        return;
    // Clamped at zero, so a reply for a message that was not counted cannot drive the count
    // negative.
    connection->awaitingReplies = std::max(0, connection->awaitingReplies - 1);
    send(connectionId, encodeMessage(reply));
    closeWhenDone(connectionId);
}

void WatchSessionServer::abandonReply(quint64 connectionId)
{
    const std::shared_ptr<Connection> connection = connections_.value(connectionId);
    if (!connection)
        return;
    connection->awaitingReplies = std::max(0, connection->awaitingReplies - 1);
    closeWhenDone(connectionId);
}

void WatchSessionServer::send(quint64 connectionId, const QByteArray& bytes)
{
    const std::shared_ptr<Connection> connection = connections_.value(connectionId);
    if (!connection)
        return;
    connection->outbox += bytes;
    flush(connectionId);  // the caller decides when the connection may close
}

void WatchSessionServer::flush(quint64 connectionId)
{
    const std::shared_ptr<Connection> connection = connections_.value(connectionId);
    if (!connection)
        return;
    while (!connection->outbox.isEmpty()) {
        // MSG_NOSIGNAL turns writing to a closed peer into an error return instead of a SIGPIPE
        // that would end the process.
        const ssize_t sent = ::send(connection->fd, connection->outbox.constData(), size_t(connection->outbox.size()), MSG_NOSIGNAL);
        if (sent > 0) {
            connection->outbox.remove(0, qsizetype(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        // A full socket buffer: the rest stays in the outbox, and the write notifier calls flush
        // again once the socket drains.
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            connection->writer->setEnabled(true);
            return;
        }
        drop(connectionId);  // the client is gone
        return;
    }
    // With the outbox empty, the write notifier is switched off again.
    connection->writer->setEnabled(false);
}

void WatchSessionServer::closeWhenDone(quint64 connectionId)
{
    const std::shared_ptr<Connection> connection = connections_.value(connectionId);
    if (!connection || !connection->outbox.isEmpty())
        return;
    // A connection ends only after its output is fully written, and only when it is closing or the
    // client has closed its side with every message answered.
    if (connection->closing || (connection->peerDone && connection->awaitingReplies == 0)) {
        drop(connectionId);
        return;
    }
    // A client that closed its side while replies are pending gets kHalfClosedGraceMs for them,
    // after which the connection drops anyway. The grace timer is made once.
    if (connection->peerDone && !connection->grace) {
        connection->grace = std::make_unique<QTimer>();
        connection->grace->setSingleShot(true);
        connect(connection->grace.get(), &QTimer::timeout, this, [this, connectionId] { drop(connectionId); });
        connection->grace->start(kHalfClosedGraceMs);
    }
}

void WatchSessionServer::drop(quint64 connectionId)
{
    // take removes the entry first, so a second drop for the same id, from a timer or a nested
    // call, does nothing.
    const std::shared_ptr<Connection> connection = connections_.take(connectionId);
    if (!connection)
        return;
    // The notifiers go before the descriptor closes, so none watches a closed or reused fd.
    connection->reader.reset();
    connection->writer.reset();
    ::close(connection->fd);
    connection->fd = -1;
    // The grace or idle timer may be the caller: let them go after this call returns.
    if (connection->grace)
        connection->grace.release()->deleteLater();
    if (connection->idle)
        connection->idle.release()->deleteLater();
}

void WatchSessionServer::close()
{
    // The ids are copied first because drop removes entries from connections_.
    const QList<quint64> ids = connections_.keys();
    for (quint64 id : ids)
        drop(id);
    // Only a server that listened removes the socket file, so a session that found another
    // instance leaves that instance's path alone.
    if (listenFd_ >= 0) {
        acceptNotifier_.reset();
        ::close(listenFd_);
        listenFd_ = -1;
        ::unlink(QFile::encodeName(serverPath_).constData());
    }
}
