/*
 * Tests the stored queue that sends tracking requests (events, tags and list tags) to a push
 * service over HTTP. Each test gets a queue kept in a file under the app data directory and a
 * loopback HTTP server whose answers the fixture steers: a status, markers that make matching
 * bodies fail, hang or get an oversized answer, and a tag map that POSTs to /tags merge into and
 * GETs read back. relaunch destroys the queue and builds a new one on the same file, which shows
 * what survives a restart. The endpoint is set through UserDefaults, and until it is set requests
 * wait.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QThread>

#include <atomic>
#include <memory>

#include "support/AppTestSupport.h"
#include "services/PushwooshTrackingService.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/push/PushServiceClient.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"

namespace {

using TestSupport::waitUntil;

/// A queue on a file of the test's own, with the remote switch on and a short retry pause, and a
/// push service on 127.0.0.1 that answers with `status` and keeps the tags it is sent.
class PushRequestQueueTest : public testing::Test {
protected:
    // The remote switch must be on before any request is added, since with it off requests are
    // dropped; no endpoint is set here, so a new queue starts out unable to send.
    void SetUp() override
    {
        ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"pushwooshLogicEnabled": true})"));
        storePath_ = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/queue-test.json");
        // answer locks mutex_, and tests that change status_ mid-run or read tags_ take the same
        // lock.
        server_ = std::make_unique<LoopbackHttpServer>([this](const LoopbackHttpServer::Request& request) { return answer(request); });
        relaunch();
    }

    // Undoes the two process-wide overrides some tests install, so they do not carry over into
    // later tests.
    void TearDown() override
    {
        PushServiceClient::setTimeoutForTesting(0);
        FileSystem::setBeforeCommitHookForTesting({});
    }

    void relaunch()
    {
        // Reset first, so the old queue is gone before the new one opens the same store file.
        queue_.reset();
        queue_ = std::make_unique<PushwooshTrackingService>(storePath_);
        // The pause is in milliseconds; tests that need a different one set it again after
        // relaunch.
        queue_->setRetryDelayForTesting(50);
    }

    // Storing the server's address under the client's endpoint key is what lets a waiting queue
    // start sending.
    void setEndpoint() { UserDefaults::standard().setString(server_->url().toString(), QString::fromLatin1(PushServiceClient::kEndpointKey)); }

    LoopbackHttpServer::Response answer(const LoopbackHttpServer::Request& request)
    {
        QMutexLocker locker(&mutex_);
        // Checked in order: hang, flood, forced failure, then normal handling, so a body that
        // matches a marker never reaches the tag map.
        if (!hangingMarker_.isEmpty() && request.body.contains(hangingMarker_)) {
            LoopbackHttpServer::Response hanging{200, "{}", {}};
            // An hour between trickled bytes keeps the answer open far beyond the client's
            // timeout, so the try can only end by the client giving up.
            hanging.trickleIntervalMs = 3600 * 1000;
            return hanging;
        }
        if (!floodingMarker_.isEmpty() && request.body.contains(floodingMarker_))
            return {200, QByteArray(PushServiceClient::kMaxAnswerBytes + 1, ' '), {}};
        // With no failing marker every request fails while status_ is not 200; with one, only
        // bodies containing it fail.
        if (status_ != 200 && (failingMarker_.isEmpty() || request.body.contains(failingMarker_)))
            return {status_, {}, {}};
        if (request.method == "GET")
            return {200, QJsonDocument(QJsonObject{{QStringLiteral("tags"), QJsonObject::fromVariantMap(tags_)}}).toJson(), {}};
        const QVariantMap body = QJsonDocument::fromJson(request.body).object().toVariantMap();
        if (request.path.endsWith("/tags"))
            tags_.insert(body.value(QStringLiteral("tags")).toMap());
        return {200, {}, {}};
    }

    /// "METHOD path body" of every request the service received.
    QStringList received() const
    {
        QStringList lines;
        for (const auto& request : server_->requests())
            lines << QString::fromUtf8(request.method + ' ' + request.path + ' ' + request.body);
        return lines;
    }

    // Tests treat stopped as settled and pair it with an empty count when all work must be
    // finished.
    bool idle() const { return queue_->queueState() == RequestQueueState::stopped; }

    QString storePath_;
    std::unique_ptr<LoopbackHttpServer> server_;
    std::unique_ptr<PushwooshTrackingService> queue_;
    QMutex mutex_;
    int status_ = 200;
    QByteArray failingMarker_;  ///< when set, only bodies containing it get status_
    QByteArray hangingMarker_;  ///< bodies containing it get no answer at all
    QByteArray floodingMarker_;  ///< bodies containing it get an answer over the size bound
    // The fake service's tags, guarded by mutex_.
    QVariantMap tags_;
};

}  // namespace

// With no endpoint the queue goes to waiting and keeps all three requests; they are stored, so a
// relaunched queue still has them, and once the endpoint appears they go out in the order added.
// Sent requests are removed from the store.
TEST_F(PushRequestQueueTest, RequestsWaitWithoutEndpointSurviveARestartAndGoOutInOrder)
{
    queue_->addRequest(std::make_shared<PushwooshPostEventRequest>(PushwooshPostEventRequest::firstStartKey(), QVariantMap()));
    queue_->addRequest(std::make_shared<PushwooshSetTagRequest>(QVariantMap{{PushwooshSetTagRequest::didTapHearingTest(), false}}));
    queue_->addRequest(std::make_shared<PushwooshPostEventRequest>(PushwooshPostEventRequest::viewShownKey(),
                                                                   QVariantMap{{QStringLiteral("view_name"), QStringLiteral("spectrum")}}));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return queue_->queueState() == RequestQueueState::waiting; }));
    EXPECT_EQ(queue_->queuedRequestCount(), 3) << "no endpoint: nothing is sent, nothing is dropped";

    relaunch();
    EXPECT_EQ(queue_->queuedRequestCount(), 3) << "the queue was stored";
    setEndpoint();
    ASSERT_TRUE(waitUntil([&] { return idle() && queue_->queuedRequestCount() == 0; }));
    EXPECT_EQ(received(), (QStringList{
                              QString::fromUtf8(R"(POST /events {"event":"First start"})"),
                              QString::fromUtf8(R"(POST /tags {"tags":{"user_saw_hearing_test":false}})"),
                              QString::fromUtf8(R"(POST /events {"attributes":{"view_name":"spectrum"},"event":"View shown"})"),
                          }));
    relaunch();
    EXPECT_EQ(queue_->queuedRequestCount(), 0) << "sent requests are gone from the store";
}

TEST_F(PushRequestQueueTest, OnlyTheEndpointKeyWrittenOnAWorkerReachesTheQueue)
{
    queue_->addRequest(std::make_shared<PushwooshPostEventRequest>(PushwooshPostEventRequest::firstStartKey(), QVariantMap()));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return queue_->queueState() == RequestQueueState::waiting; }));
    // Installed only after the queue is waiting, so calls made while it was starting are not
    // counted.
    TestSupport::QueuedCallCounter counter;
    queue_->installEventFilter(&counter);

    // Forty writes to unrelated keys from another thread must post nothing to the queue; only the
    // endpoint key, written later on a second worker, ends the wait.
    std::unique_ptr<QThread> worker(QThread::create([] {
        for (int i = 0; i < 40; ++i)
            UserDefaults::standard().setInteger(i, QStringLiteral("unrelated%1").arg(i));
    }));
    worker->start();
    ASSERT_TRUE(worker->wait(30000));
    TestSupport::spin(100);
    EXPECT_EQ(counter.count, 0) << "other keys wake the queue's thread";

    worker.reset(QThread::create([this] { setEndpoint(); }));
    worker->start();
    ASSERT_TRUE(worker->wait(30000));
    ASSERT_TRUE(waitUntil([&] { return idle() && queue_->queuedRequestCount() == 0; })) << "the endpoint ends the wait";
}

// Only bodies with "always fails" get 500, and the 60-second pause keeps the second try from
// happening before the relaunch. The stored request keeps its try count, so the new queue makes
// two more tries before dropping it and then sends "next": four requests in all.
TEST_F(PushRequestQueueTest, AFailedRequestIsRetriedThenDroppedAndTheNextFollows)
{
    setEndpoint();
    status_ = 500;
    failingMarker_ = "always fails";
    queue_->setRetryDelayForTesting(60000);
    queue_->addRequest(std::make_shared<PushwooshPostEventRequest>(QStringLiteral("always fails"), QVariantMap()));
    ASSERT_TRUE(waitUntil([&] { return server_->requestCount() == 1 && queue_->queueState() == RequestQueueState::waiting; }));
    EXPECT_EQ(queue_->queuedRequestCount(), 1) << "a 500 answer keeps the request for a retry";

    relaunch();  // the stored request goes out again with the tries it has had
    queue_->addRequest(std::make_shared<PushwooshPostEventRequest>(QStringLiteral("next"), QVariantMap()));
    ASSERT_TRUE(waitUntil([&] { return idle() && queue_->queuedRequestCount() == 0; }));
    const QStringList lines = received();
    ASSERT_EQ(lines.size(), 4) << lines.join(QLatin1Char('\n')).toStdString();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(lines[i].contains(QStringLiteral("always fails"))) << "three tries in all, across the restart";
    EXPECT_TRUE(lines[3].contains(QStringLiteral("\"next\"")));
}

// The server replaces a key's value on each POST, so the final list a, b, a can only come from the
// queue reading the stored list through GET and sending it back extended; a value already in the
// list is added again, and a key with no list yet starts one.
TEST_F(PushRequestQueueTest, ListTagsGrowByTheNewValues)
{
    setEndpoint();
    tags_.insert(QStringLiteral("opened_blog_post_list"), QStringList{QStringLiteral("a")});
    const QString key = PushwooshAddTagToListRequest::openedBlogPostListKey();
    queue_->addRequest(std::make_shared<PushwooshAddTagToListRequest>(key, QStringList{QStringLiteral("b")}));
    queue_->addRequest(std::make_shared<PushwooshAddTagToListRequest>(key, QStringList{QStringLiteral("a")}));
    queue_->addRequest(std::make_shared<PushwooshAddTagToListRequest>(QStringLiteral("new_list"), QStringList{QStringLiteral("x")}));
    ASSERT_TRUE(waitUntil([&] { return idle() && queue_->queuedRequestCount() == 0; }));
    QMutexLocker locker(&mutex_);
    EXPECT_EQ(tags_.value(key).toStringList(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_EQ(tags_.value(QStringLiteral("new_list")).toStringList(), QStringList{QStringLiteral("x")});
}

// With the switch off, addRequest drops the request at once: nothing is counted, the queue stays
// stopped and the server sees nothing, even with an endpoint set.
TEST_F(PushRequestQueueTest, RemoteSwitchOffDropsRequests)
{
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"pushwooshLogicEnabled": false})"));
    setEndpoint();
    queue_->addRequest(std::make_shared<PushwooshSetTagRequest>(QVariantMap{{QStringLiteral("segment"), QStringLiteral("work")}}));
    EXPECT_EQ(queue_->queuedRequestCount(), 0);
    EXPECT_TRUE(idle());
    TestSupport::spin(100);
    EXPECT_EQ(server_->requestCount(), 0);
}

TEST_F(PushRequestQueueTest, AFullQueuePushesOutItsOldestRequests)
{
    // Adding the cap plus five events leaves exactly the cap queued, and the stored copy holds the
    // same count.
    const int extra = 5;
    for (int i = 0; i < PushwooshTrackingService::kMaximumQueuedRequests + extra; ++i)
        queue_->addRequest(std::make_shared<PushwooshPostEventRequest>(QStringLiteral("event %1").arg(i), QVariantMap()));
    EXPECT_EQ(queue_->queuedRequestCount(), PushwooshTrackingService::kMaximumQueuedRequests);

    relaunch();
    EXPECT_EQ(queue_->queuedRequestCount(), PushwooshTrackingService::kMaximumQueuedRequests) << "the stored queue is capped too";
    setEndpoint();
    ASSERT_TRUE(waitUntil([&] { return idle() && queue_->queuedRequestCount() == 0; }));
    const QStringList lines = received();
    ASSERT_EQ(lines.size(), PushwooshTrackingService::kMaximumQueuedRequests);
    // The first request was in flight (its answer on the way) while the others were added: the
    // oldest ones behind it made room.
    EXPECT_TRUE(lines.first().contains(QStringLiteral("\"event 0\""))) << qPrintable(lines.first());
    // Events 1 to 5 are the ones pushed out, and the last one added is still the last one sent.
    for (int dropped = 1; dropped <= extra; ++dropped)
        EXPECT_TRUE(lines.filter(QStringLiteral("\"event %1\"").arg(dropped)).isEmpty()) << dropped;
    EXPECT_TRUE(lines.last().contains(QStringLiteral("\"event %1\"").arg(PushwooshTrackingService::kMaximumQueuedRequests + extra - 1)));
}

// The pause is 100 ms before the second try and 200 before the third, after which the first
// request is dropped. The drop does not reset it, so the second request's failure makes it 800 ms
// (100, 200, 400, 800); once the server answers 200, the success brings it back to 100.
TEST_F(PushRequestQueueTest, TheRetryPauseDoublesWhileTheServiceKeepsFailingAndResetsOnSuccess)
{
    setEndpoint();
    status_ = 500;
    queue_->setRetryDelayForTesting(100);
    queue_->addRequest(std::make_shared<PushwooshPostEventRequest>(QStringLiteral("first"), QVariantMap()));
    const auto waitingAfterTries = [&](int tries) {
        return waitUntil([&] { return server_->requestCount() == tries && queue_->queueState() == RequestQueueState::waiting; });
    };
    ASSERT_TRUE(waitingAfterTries(1));
    EXPECT_EQ(queue_->currentRetryDelayMs(), 100);
    ASSERT_TRUE(waitingAfterTries(2));
    EXPECT_EQ(queue_->currentRetryDelayMs(), 200);
    ASSERT_TRUE(waitUntil([&] { return idle(); })) << "dropped after its third try";

    queue_->addRequest(std::make_shared<PushwooshPostEventRequest>(QStringLiteral("second"), QVariantMap()));
    ASSERT_TRUE(waitingAfterTries(4));
    EXPECT_EQ(queue_->currentRetryDelayMs(), 800) << "the service still fails: the pause keeps growing";

    {
        // answer reads status_ under the same mutex on the server's side.
        QMutexLocker locker(&mutex_);
        status_ = 200;
    }
    ASSERT_TRUE(waitUntil([&] { return idle() && queue_->queuedRequestCount() == 0; }));
    EXPECT_EQ(queue_->currentRetryDelayMs(), 100) << "a request that went through resets the pause";
}

// With a 300 ms client timeout the hanging request times out and the flooding one runs over the
// answer limit; each is tried kMaximumTries times and dropped, and "next" then goes out last.
TEST_F(PushRequestQueueTest, AServerThatHangsOrFloodsCountsAsAFailedTryAndTheQueueMovesOn)
{
    setEndpoint();
    PushServiceClient::setTimeoutForTesting(300);
    hangingMarker_ = "hangs";
    floodingMarker_ = "floods";
    for (const char* name : {"hangs", "floods"})
        queue_->addRequest(std::make_shared<PushwooshPostEventRequest>(QString::fromLatin1(name), QVariantMap()));
    queue_->addRequest(std::make_shared<PushwooshPostEventRequest>(QStringLiteral("next"), QVariantMap()));
    ASSERT_TRUE(waitUntil([&] { return idle() && queue_->queuedRequestCount() == 0; }));
    const QStringList lines = received();
    EXPECT_EQ(lines.filter(QStringLiteral("hangs")).size(), PushwooshTrackingService::kMaximumTries);
    EXPECT_EQ(lines.filter(QStringLiteral("floods")).size(), PushwooshTrackingService::kMaximumTries);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().contains(QStringLiteral("\"next\"")));
}

// A stored count below zero is treated as zero and leaves all three tries, a count of 2 leaves
// one, and a count too large for an int still leaves one. Each case writes the store file directly
// while no queue exists, then relaunches on it.
TEST_F(PushRequestQueueTest, AStoredTryCountIsHeldToItsRange)
{
    struct Case {
        qint64 storedTries;
        int triesLeft;
    };
    const Case cases[] = {{-5, 3}, {0, 3}, {2, 1}, {4294967291LL, 1}};
    setEndpoint();
    status_ = 500;
    for (const Case& c : cases) {
        queue_.reset();
        const QJsonObject stored{{QStringLiteral("kind"), QStringLiteral("postEvent")},
                                 {QStringLiteral("eventName"), QStringLiteral("stored")},
                                 {QStringLiteral("tryCount"), c.storedTries}};
        ASSERT_TRUE(FileSystem::writeFileAtomically(
            storePath_, QJsonDocument(QJsonObject{{QStringLiteral("requests"), QJsonArray{stored}}}).toJson()));
        // The server keeps its requests across cases, so tries are counted as the difference from
        // before this case.
        const int before = server_->requestCount();
        relaunch();
        ASSERT_TRUE(waitUntil([&] { return idle() && queue_->queuedRequestCount() == 0; })) << c.storedTries;
        EXPECT_EQ(server_->requestCount() - before, c.triesLeft) << c.storedTries;
    }
}

// The commit hook runs on the thread doing each store write and counts all writes and those on the
// application's thread. waitForStoreWrites returns once pending writes are done, and the
// relaunched queue reads all three requests back.
TEST_F(PushRequestQueueTest, TheQueueIsStoredOffTheMainThread)
{
    std::atomic<int> writesOnTheMainThread = 0;
    std::atomic<int> writes = 0;
    FileSystem::setBeforeCommitHookForTesting([&] {
        ++writes;
        if (QThread::currentThread() == qApp->thread())
            ++writesOnTheMainThread;
    });
    for (int i = 0; i < 3; ++i)
        queue_->addRequest(std::make_shared<PushwooshPostEventRequest>(QStringLiteral("event %1").arg(i), QVariantMap()));
    queue_->waitForStoreWrites();
    EXPECT_GE(writes, 1);
    EXPECT_EQ(writesOnTheMainThread, 0);
    relaunch();
    EXPECT_EQ(queue_->queuedRequestCount(), 3) << "the last write holds every request";
}

// Set-tag and list-tag requests describe themselves with fixed texts, an event request names its
// event, and stateName gives the enum value's name.
TEST(PushRequests, DescribeThemselvesForTheLog)
{
    EXPECT_EQ(PushwooshSetTagRequest({}).userDescription(), QStringLiteral("set tag request"));
    EXPECT_EQ(PushwooshAddTagToListRequest(QStringLiteral("k"), {}).userDescription(), QStringLiteral("add tag to list request"));
    EXPECT_EQ(PushwooshPostEventRequest(QStringLiteral("View shown"), {}).userDescription(), QStringLiteral("post event View shown"));
    EXPECT_EQ(PushwooshTrackingService::stateName(RequestQueueState::inProcess), QStringLiteral("inProcess"));
}
