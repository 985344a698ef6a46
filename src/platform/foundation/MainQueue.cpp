/*
 * Runs closures on the thread that owns the QCoreApplication instance by queueing them onto that
 * object's event loop.
 */
#include "platform/foundation/MainQueue.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

bool MainQueue::isMainThread()
{
    auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void MainQueue::async(std::function<void()> work)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

void MainQueue::after(int delayMs, std::function<void()> work)
{
    // A single-shot timer must be started on the thread that owns its receiver.
    async([delayMs, work = std::move(work)]() mutable {
        // The timer starts only after the queued hop has run, so the delay counts from then.
        QTimer::singleShot(delayMs, QCoreApplication::instance(), std::move(work));
    });
}

void MainQueue::sync(std::function<void()> work)
{
    // Runs inline on the main thread, since a blocking queued call to the caller's own thread
    // would deadlock.
    if (isMainThread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work),
                              Qt::BlockingQueuedConnection);
}
