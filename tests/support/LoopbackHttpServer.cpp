/*
 * Runs the test HTTP server. A QTcpServer made on a thread of its own, through an anchor object
 * living there, listens on a free loopback port. Each connection's bytes are gathered until
 * parseRequest finds a whole request, which is recorded under the mutex, answered through a copy
 * of the handler (all at once or one byte per timer tick) and then closed. The mutex guards the
 * handler, the requests and the cut-short count, which the test's thread reads.
 */
#include "LoopbackHttpServer.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

// Statuses not listed get the phrase "Status"; clients go by the number.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 404: return "Not Found";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

/// Parses a complete request out of `buffer`; false while more bytes are needed.
bool parseRequest(const QByteArray& buffer, LoopbackHttpServer::Request& request)
{
    // Nothing is parsed until the blank line ending the header has arrived.
    const int headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return false;
    // Lines are split on '\n' only; the '\r' left at the end of each line is removed by trimmed().
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.path = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // Without Content-Length the body is empty. Otherwise the request is whole once headerEnd + 4
    // + length bytes are there: a header ending at 100 with length 10 needs 114 bytes.
    const int length = request.headers.value("content-length", "0").toInt();
    if (buffer.size() < headerEnd + 4 + length)
        return false;
    request.body = buffer.mid(headerEnd + 4, length);
    return true;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : handler_(std::move(handler))
{
    // The anchor has no parent and is moved to thread_, so the lambda below runs on that thread
    // and the QTcpServer made there belongs to it.
    anchor_ = new QObject;
    anchor_->moveToThread(&thread_);
    thread_.start();
    // The blocking call makes the constructor wait until the server listens, so port_ is set
    // before url() can read it.
    QMetaObject::invokeMethod(anchor_, [this] {
        server_ = new QTcpServer;
        server_->listen(QHostAddress::LocalHost, 0);
        port_ = server_->serverPort();
        QObject::connect(server_, &QTcpServer::newConnection, server_, [this] {
            while (QTcpSocket* socket = server_->nextPendingConnection())
                serve(socket);
        });
    }, Qt::BlockingQueuedConnection);
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // The server is deleted on its own thread before that thread's loop stops. The anchor is
    // deleted only after wait(), once the thread has ended.
    QMetaObject::invokeMethod(anchor_, [this] { delete server_; }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
    delete anchor_;
}

QUrl LoopbackHttpServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path));
}

void LoopbackHttpServer::setHandler(Handler handler)
{
    QMutexLocker lock(&mutex_);
    handler_ = std::move(handler);
}

QList<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const
{
    QMutexLocker lock(&mutex_);
    return requests_;
}

int LoopbackHttpServer::requestCount() const
{
    QMutexLocker lock(&mutex_);
    return int(requests_.size());
}

int LoopbackHttpServer::answersCutShort() const
{
    QMutexLocker lock(&mutex_);
    return answersCutShort_;
}

void LoopbackHttpServer::serve(QTcpSocket* socket)
{
    auto buffer = std::make_shared<QByteArray>();
    // The answer's size once it is made, and the bytes of it the system took so far.
    auto answerBytes = std::make_shared<qint64>(0);
    auto sentBytes = std::make_shared<qint64>(0);
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [sentBytes](qint64 bytes) { *sentBytes += bytes; });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket, answerBytes, sentBytes] {
        // answerBytes stays 0 until an answer is made, so a client that closes before sending a
        // whole request is not counted.
        if (*sentBytes < *answerBytes) {
            QMutexLocker lock(&mutex_);
            ++answersCutShort_;
        }
        socket->deleteLater();
    });
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer, answerBytes] {
        buffer->append(socket->readAll());
        Request request;
        // A partial request returns here, and the kept buffer grows on the next readyRead.
        if (!parseRequest(*buffer, request))
            return;
        // The handler is copied under the lock and called outside it, so setHandler from another
        // thread never waits for a handler to finish.
        Handler handler;
        {
            QMutexLocker lock(&mutex_);
            requests_.append(request);
            handler = handler_;
        }
        const Response response = handler ? handler(request) : Response{404, {}, {}};
        QByteArray bytes = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
        for (const auto& [name, value] : response.headers)
            bytes += name + ": " + value + "\r\n";
        // Content-Length and Connection: close always follow the handler's headers.
        bytes += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\nConnection: close\r\n\r\n";
        bytes += response.body;
        *answerBytes = bytes.size();
        if (response.trickleIntervalMs <= 0) {
            socket->write(bytes);
            socket->disconnectFromHost();
            return;
        }
        auto trickle = new QTimer(socket);
        auto next = std::make_shared<qsizetype>(0);
        // Each tick writes one byte, so an answer of n bytes takes n ticks before the disconnect.
        // The timer is a child of the socket and goes with it.
        QObject::connect(trickle, &QTimer::timeout, socket, [socket, trickle, bytes, next] {
            socket->write(bytes.mid((*next)++, 1));
            if (*next == bytes.size()) {
                trickle->stop();
                socket->disconnectFromHost();
            }
        });
        trickle->start(response.trickleIntervalMs);
    });
}
