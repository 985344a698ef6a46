#pragma once
#include <gtest/gtest.h>

#include <cstddef>

#include "engine/fft/BufferManager.h"
#include "engine/recorder/snmRecorder.h"
#include "engine/spectrum/DataProvideDelegate.h"
#include "support/TestSupport.h"

namespace TestSupport {

/// Ticks of the meter after which its level holds nothing older than the first of them: every
/// display tick reads the spectrum once more into the 15-read average.
inline constexpr size_t kMeterSettlingTicks = size_t(BufferManager::kAveragedFrames) + 5;

/// Waits until the running measurement's display tick has read the level `ticks` more times.
/// Counted by the ticks, not the clock: a busy machine runs them late. Main thread; uses the
/// measurement controller's FFT delegate meanwhile.
inline void waitForMeterTicks(size_t ticks = kMeterSettlingTicks)
{
    struct TickCounter : FFTValuesDelegate {
        size_t count = 0;
        void fftValues(const QList<float>&) override {}
        void dbaValue(float) override { ++count; }
    } counter;
    snmRecorder::sharedInstance().setFftDelegate(&counter);
    const bool ticked = waitUntil([&] { return counter.count >= ticks; });
    snmRecorder::sharedInstance().setFftDelegate(nullptr);
    ASSERT_TRUE(ticked) << "the meter stopped ticking";
}

}  // namespace TestSupport
