#pragma once
// Holds the completions of cut CAF files, as the completion of a long record would take time.
#include <QSemaphore>
#include <QString>

#include <atomic>
#include <memory>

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
        release();
        CafRepair::setRepairHookForTesting({});
    }
    HeldCafRepairs(const HeldCafRepairs&) = delete;
    HeldCafRepairs& operator=(const HeldCafRepairs&) = delete;

    void release() { state_->gate.release(1000); }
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
};

}  // namespace TestSupport
