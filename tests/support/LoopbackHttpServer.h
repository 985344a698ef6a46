#pragma once
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QThread>
#include <QUrl>

#include <functional>

class QTcpServer;

/// A small HTTP/1.1 server on 127.0.0.1 for tests of code that talks to servers. It runs on a
/// thread of its own, so it answers while the test's main thread blocks or spins; every
/// connection carries one request and is closed after the answer. The handler runs on the
/// server's thread.
class LoopbackHttpServer {
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers;  ///< names in lower case
        QByteArray body;
    };
    struct Response {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        /// Above 0: the answer goes out one byte every this many milliseconds (a trickling
        /// server; a very long interval is a server that hangs after its first byte).
        int trickleIntervalMs = 0;
    };
    using Handler = std::function<Response(const Request&)>;

    /// A handler that gives every request the same answer.
    static Handler answering(int status, const QByteArray& body, const QList<QPair<QByteArray, QByteArray>>& headers = {})
    {
        return [=](const Request&) { return Response{status, body, headers}; };
    }

    explicit LoopbackHttpServer(Handler handler);
    ~LoopbackHttpServer();

    /// The address of `path` on this server.
    QUrl url(const QString& path = QStringLiteral("/")) const;
    /// Changes the answers from now on. Any thread.
    void setHandler(Handler handler);
    /// The requests received so far, in order. Any thread.
    QList<Request> requests() const;
    int requestCount() const;
    /// The answers whose client closed the connection before the whole answer was sent (a
    /// download that stopped). Counted once the server has seen the close. Any thread.
    int answersCutShort() const;

private:
    void serve(class QTcpSocket* socket);

    QThread thread_;
    QObject* anchor_ = nullptr;  // lives on thread_, the context of everything the server does
    QTcpServer* server_ = nullptr;
    quint16 port_ = 0;
    mutable QMutex mutex_;
    Handler handler_;
    QList<Request> requests_;
    int answersCutShort_ = 0;
};
