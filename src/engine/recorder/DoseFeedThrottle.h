#pragma once
#include <QtGlobal>

#include <optional>

/// Decides which levels reach the dosimeter and how much time each one stands for.
///
/// A level is accepted when no level was accepted yet or more than the interval has passed
/// since the last accepted one. The time credited is the measured time since the last accepted
/// level, capped at twice the interval (a pause in measuring must not credit hours); the first
/// level after a restart is credited one interval. Crediting the fixed interval instead would
/// under-count exposure, because levels arrive at the display tick's pace, a little slower than
/// the interval.
/// Not thread-safe: the owner's thread (main).
class DoseFeedThrottle {
public:
    explicit DoseFeedThrottle(float intervalSeconds) : intervalSeconds_(intervalSeconds) {}

    float intervalSeconds() const { return intervalSeconds_; }

    /// At monotonic time `nowMs`: the seconds to credit when the level is accepted, nothing
    /// when it is dropped.
    std::optional<float> accept(qint64 nowMs);

    /// Forgets the last accepted time, so the next level is accepted and credited one interval.
    void restart() { lastAcceptedMs_.reset(); }

private:
    float intervalSeconds_;
    std::optional<qint64> lastAcceptedMs_;
};
