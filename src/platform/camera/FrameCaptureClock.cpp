/*
 * Stamps each datum at its presentation time plus the smallest arrival-minus-presentation delay
 * seen so far.
 */
#include "platform/camera/FrameCaptureClock.h"

#include <algorithm>

int64_t FrameCaptureClock::captureTimeNs(int64_t presentationUs, int64_t arrivalNs)
{
    if (presentationUs < 0)
        return arrivalNs;
    const int64_t presentationNs = presentationUs * 1000;
    smallestDelayNs_ = std::min(smallestDelayNs_, arrivalNs - presentationNs);
    return presentationNs + smallestDelayNs_;
}
