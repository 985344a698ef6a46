// One HTTP exchange against a real server on 127.0.0.1, carried out on a worker thread as the
// callers do: what goes on the wire for requests with and without a body, and what comes back.
#include <gtest/gtest.h>

#include <QThread>

#include <memory>

#include "platform/cloud/HttpExchange.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"

namespace {

/// Sends `request` on a thread of its own and waits for the answer.
HttpExchange::Answer sendOnAWorker(const HttpExchange::Request& request)
{
    // The worker writes answer through the reference capture, and the test reads it only after
    // wait.
    HttpExchange::Answer answer;
    std::unique_ptr<QThread> worker(QThread::create([&] { answer = HttpExchange::send(request); }));
    worker->start();
    // The 60 second bound fails the test instead of blocking it forever if the exchange never
    // returns.
    EXPECT_TRUE(worker->wait(60000)) << "the exchange ended";
    return answer;
}

}  // namespace

TEST(HttpExchange, OnlyARequestWithABodyCarriesBodyFraming)
{
    struct Case {
        QByteArray method;
        QByteArray body;
        bool framed;  ///< a Content-Length header is sent
    };
    // GET and HEAD go out with an empty body and no Content-Length. POST and PUT carry their
    // bodies and the header.
    const Case cases[] = {
        {"GET", {}, false},
        {"HEAD", {}, false},
        {"POST", R"({"token":"t"})", true},
        {"PUT", "x", true},
    };
    for (const Case& c : cases) {
        // A fresh server per case makes requestCount count only this case's request.
        LoopbackHttpServer server(LoopbackHttpServer::answering(200, "answer"));
        HttpExchange::Request request;
        request.method = c.method;
        request.url = server.url(QStringLiteral("/path"));
        request.body = c.body;
        const HttpExchange::Answer answer = sendOnAWorker(request);

        EXPECT_EQ(answer.status, 200) << c.method.constData();
        EXPECT_TRUE(answer.error.isEmpty()) << answer.error.toStdString();
        ASSERT_EQ(server.requestCount(), 1) << c.method.constData();
        const LoopbackHttpServer::Request received = server.requests().first();
        EXPECT_EQ(received.method, c.method);
        EXPECT_EQ(received.body, c.body);
        EXPECT_EQ(received.headers.contains("content-length"), c.framed) << c.method.constData();
        // A HEAD answer carries no body under HTTP, so its body is not checked.
        if (c.method != "HEAD")
            EXPECT_EQ(answer.body, QByteArray("answer")) << c.method.constData();
    }
}

TEST(HttpExchange, AnErrorStatusIsAnAnswerWithItsRetryAfterAndNoServerIsATransportError)
{
    {
        LoopbackHttpServer server(LoopbackHttpServer::answering(429, "slow down", {{"Retry-After", "120"}}));
        HttpExchange::Request request;
        request.url = server.url();
        const HttpExchange::Answer answer = sendOnAWorker(request);
        EXPECT_EQ(answer.status, 429);
        EXPECT_EQ(answer.retryAfterSeconds, 120);
        EXPECT_EQ(answer.body, QByteArray("slow down"));
        // An error status is still a completed exchange. It has no error string, status and body
        // come back, and Retry-After 120 becomes 120 seconds.
        EXPECT_TRUE(answer.error.isEmpty());
    }
    // The server is destroyed at the end of its scope, leaving a URL with nothing listening.
    // Status 0 plus an error string then mark a transport failure.
    QUrl closed;
    {
        LoopbackHttpServer gone(LoopbackHttpServer::answering(200, {}));
        closed = gone.url();
    }
    HttpExchange::Request request;
    request.url = closed;
    const HttpExchange::Answer answer = sendOnAWorker(request);
    EXPECT_EQ(answer.status, 0);
    EXPECT_FALSE(answer.error.isEmpty());
}

TEST(HttpExchange, AnAnswerBodyOverTheBoundIsCutOffAndReportedAsTooLarge)
{
    struct Case {
        qint64 bodyBytes;
        bool accepted;
    };
    const qint64 bound = 64 * 1024;
    // Exactly 64 KiB is accepted. One byte over, or eight times the bound, gives status 0,
    // tooLarge, an empty body and an error, so no partial body comes back.
    const Case cases[] = {{bound, true}, {bound + 1, false}, {8 * bound, false}};
    for (const Case& c : cases) {
        LoopbackHttpServer server(LoopbackHttpServer::answering(200, QByteArray(c.bodyBytes, 'x')));
        HttpExchange::Request request;
        request.url = server.url();
        request.maxAnswerBytes = bound;
        const HttpExchange::Answer answer = sendOnAWorker(request);
        EXPECT_EQ(answer.status, c.accepted ? 200 : 0) << c.bodyBytes;
        EXPECT_EQ(answer.tooLarge, !c.accepted) << c.bodyBytes;
        EXPECT_EQ(answer.body.size(), c.accepted ? c.bodyBytes : 0) << c.bodyBytes;
        EXPECT_EQ(answer.error.isEmpty(), c.accepted) << c.bodyBytes;
    }
}

TEST(HttpExchange, AServerThatHangsOrTricklesIsCutOffAtTheDeadline)
{
    struct Case {
        const char* name;
        int trickleIntervalMs;
    };
    // A trickle of one byte every 20 ms never trips the transfer time-out, but its answer would
    // take seconds; a hanging server sends nothing at all.
    const Case cases[] = {{"trickles", 20}, {"hangs", 3600 * 1000}};
    for (const Case& c : cases) {
        LoopbackHttpServer server([&](const LoopbackHttpServer::Request&) {
            // 400 bytes at one byte every 20 ms would take 8000 ms, twenty times the 400 ms
            // deadline.
            LoopbackHttpServer::Response response{200, QByteArray(400, 'x'), {}};
            response.trickleIntervalMs = c.trickleIntervalMs;
            return response;
        });
        HttpExchange::Request request;
        request.url = server.url();
        // The 400 ms limit bounds the whole exchange, not just the gaps between bytes, since the
        // trickle case must still time out.
        request.timeoutMs = 400;
        const HttpExchange::Answer answer = sendOnAWorker(request);
        EXPECT_EQ(answer.status, 0) << c.name;
        // Hitting the deadline sets timedOut, keeps status 0 and fills the error string.
        EXPECT_TRUE(answer.timedOut) << c.name;
        EXPECT_FALSE(answer.error.isEmpty()) << c.name;
    }
}
