#include "engine/capture/DCRejectionFilter.h"

#include <cmath>

void DCRejectionFilter::filterInPlace(float* samples, uint32_t frameCount)
{
    for (uint32_t n = 0; n < frameCount; ++n) {
        const float x = samples[n];
        const float y = std::fma(kPole, y1_, x - x1_);
        if (!std::isfinite(y)) {
            // A non-finite sample (or an overflow) would otherwise stay in the state for ever.
            x1_ = 0.0f;
            y1_ = 0.0f;
            samples[n] = 0.0f;
            nonFiniteResets_.fetch_add(1, std::memory_order_relaxed);
            continue;
        }
        samples[n] = y;
        x1_ = x;
        y1_ = y;
    }
}
