#pragma once
#include <functional>

// The main queue is the Qt GUI thread's event loop. Any thread may call these; the work runs
// on the main thread in the order it was queued.
namespace MainQueue {

/// True on the thread that runs the application's event loop.
bool isMainThread();

/// Queues `work` to run on the main thread (never inline, even from the main thread).
void async(std::function<void()> work);

/// Queues `work` to run on the main thread after `delayMs` milliseconds.
void after(int delayMs, std::function<void()> work);

/// Runs `work` on the main thread and waits for it; runs inline when already there.
void sync(std::function<void()> work);

}  // namespace MainQueue
