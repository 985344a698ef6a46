/*
 * Exercises the process-wide notification center and the main queue it delivers through. Each test
 * registers closures under a QObject owner, posts by name, and checks which closures ran, in what
 * order and on which thread. Observers run inside post on the posting thread by default.
 * Delivery::MainQueue observers are queued to the main thread instead, so tests that use them must
 * wait on this thread before checking. Because the center is shared, each test relies on
 * destroying its owners at the end of scope to drop their observers, which the third test confirms
 * through observerCount.
 */
#include <gtest/gtest.h>

#include <QThread>

#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "support/TestSupport.h"

namespace {

NotificationCenter& center()
{
    return NotificationCenter::defaultCenter();
}

TEST(NotificationCenter, PosterThreadObserversRunSynchronouslyInRegistrationOrder)
{
    QObject owner;
    QStringList calls;
    center().addObserver(&owner, "appWasMinimized", [&](const Notification&) { calls << "first"; });
    center().addObserver(&owner, "appWasMinimized", [&](const Notification& n) {
        calls << "second:" + n.userInfo.value("why").toString();
    });
    // Registered under a different name; its absence from the expected list shows that post calls
    // only observers of the posted name.
    center().addObserver(&owner, "other", [&](const Notification&) { calls << "other"; });
    // Post takes a name, an object and user info; the object is empty here and "why" travels in
    // the user info, which the second closure reads.
    center().post("appWasMinimized", {}, {{"why", "test"}});
    EXPECT_EQ(calls, (QStringList{"first", "second:test"}));
}

TEST(NotificationCenter, MainQueueObserversRunOnTheMainThreadWhenPostedFromAnotherThread)
{
    QObject owner;
    QThread* deliveredOn = nullptr;
    QVariant object;
    center().addObserver(&owner, "kDidGetFirebaseConfig", [&](const Notification& n) {
        deliveredOn = QThread::currentThread();
        object = n.object;
    }, NotificationCenter::Delivery::MainQueue);

    // The object 42 is posted from a worker thread, so the delivery must cross over to the thread
    // running this test.
    std::unique_ptr<QThread> worker(QThread::create([] { center().post("kDidGetFirebaseConfig", 42); }));
    worker->start();
    worker->wait();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return deliveredOn != nullptr; }));
    EXPECT_EQ(deliveredOn, QThread::currentThread());
    EXPECT_EQ(object.toInt(), 42);
}

TEST(NotificationCenter, DestroyedOrRemovedObserversAreNotCalled)
{
    int calls = 0;
    auto owner = std::make_unique<QObject>();
    center().addObserver(owner.get(), "n", [&](const Notification&) { ++calls; });
    center().addObserver(owner.get(), "n", [&](const Notification&) { ++calls; },
                         NotificationCenter::Delivery::MainQueue);
    center().post("n");          // queues one main-queue delivery...
    owner.reset();               // ...whose owner is gone before it runs
    TestSupport::spin(20);
    // The poster-thread observer ran inside post, giving one call. The queued observer was dropped
    // because its owner died first, so the count stays at one.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(center().observerCount("n"), 0);

    QObject other;
    // With a null owner, the returned token is the only handle left for removing this observer.
    const auto token = center().addObserver(nullptr, "n", [&](const Notification&) { ++calls; });
    center().addObserver(&other, "n", [&](const Notification&) { ++calls; });
    center().removeObserver(token);
    center().removeObserver(&other, "n");
    center().post("n");
    // Both removals took effect, so this post adds nothing to the single earlier call.
    EXPECT_EQ(calls, 1);
}

TEST(NotificationCenter, AnObserverMayPostAndUnregisterFromInsideItsCallback)
{
    QObject owner;
    QStringList calls;
    center().addObserver(&owner, "outer", [&](const Notification&) {
        calls << "outer";
        // Removal and a nested post both happen while "outer" is being delivered. The second
        // post("outer") then finds no observer, so each name appears exactly once.
        center().removeObserver(&owner, "outer");
        center().post("inner");
    });
    center().addObserver(&owner, "inner", [&](const Notification&) { calls << "inner"; });
    center().post("outer");
    center().post("outer");
    EXPECT_EQ(calls, (QStringList{"outer", "inner"}));
}

TEST(MainQueue, AfterRunsLaterAndSyncRunsOnTheMainThread)
{
    bool ran = false;
    MainQueue::after(10, [&] { ran = true; });
    EXPECT_FALSE(ran);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return ran; }));

    QThread* syncThread = nullptr;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        MainQueue::sync([&] { syncThread = QThread::currentThread(); });
    }));
    worker->start();
    // This polls instead of calling worker->wait(). Sync runs its block on this thread, which
    // could not run it while blocked in wait(), so the worker would never finish.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return worker->isFinished(); }));
    EXPECT_EQ(syncThread, QThread::currentThread());
}

}  // namespace
