#pragma once
// Holds the completions of cut CAF files, as the completion of a long record would take time.
#include <QSemaphore>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "platform/audio/CafRepair.h"

namespace TestSupport {

/// Counts the completions that reach a cut file and holds each (only those of `heldPath`, when
/// one is named) until release(), or for 20 s, noted as heldTooLong(); installed while it lives.
/// The hook runs on the completing thread; the readings are safe from any thread.
class HeldCafRepairs {
public:
    explicit HeldCafRepairs(const QString& heldPath = {})
    {
        CafRepair::setRepairHookForTesting([state = state_, heldPath](const QString& path) {
            ++state->attempts;
            if (!heldPath.isEmpty() && path != heldPath)
                return;
            state->holding = true;
            if (!state->gate.tryAcquire(1, 20000))
                state->heldTooLong = true;
            state->holding = false;
        });
    }
    ~HeldCafRepairs()
    {
        releaseAndJoin();
        CafRepair::setRepairHookForTesting({});
    }
    HeldCafRepairs(const HeldCafRepairs&) = delete;
    HeldCafRepairs& operator=(const HeldCafRepairs&) = delete;

    void release() { state_->gate.release(1000); }
    /// Runs `repair` on a thread of its own (one while this lives). Whatever ends the test, an
    /// assertion that leaves it early included, the thread is released and joined.
    void runOnItsOwnThread(std::function<void()> repair)
    {
        Q_ASSERT(!worker_.joinable());
        worker_ = std::thread(std::move(repair));
    }
    /// Releases every held completion and waits for the thread of runOnItsOwnThread() to end.
    void releaseAndJoin()
    {
        release();
        if (worker_.joinable())
            worker_.join();
    }
    int attempts() const { return state_->attempts; }
    bool holding() const { return state_->holding; }
    bool heldTooLong() const { return state_->heldTooLong; }

private:
    struct State {
        QSemaphore gate;
        std::atomic<int> attempts{0};
        std::atomic<bool> holding{false};
        std::atomic<bool> heldTooLong{false};
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::thread worker_;
};

}  // namespace TestSupport
