/*
 * A dropped level leaves the last accepted time unchanged, so gaps grow until one exceeds the
 * interval.
 */
#include "engine/recorder/DoseFeedThrottle.h"

#include <algorithm>

std::optional<float> DoseFeedThrottle::accept(qint64 nowMs)
{
    float credit = intervalSeconds_;
    if (lastAcceptedMs_) {
        const float elapsed = static_cast<float>(nowMs - *lastAcceptedMs_) / 1000.0f;
        if (elapsed <= intervalSeconds_)
            return std::nullopt;
        // E.g. with a 1 s interval, 1.3 s elapsed credits 1.3 s, and 10 s elapsed credits 2 s.
        credit = std::min(elapsed, 2 * intervalSeconds_);
    }
    lastAcceptedMs_ = nowMs;
    return credit;
}
