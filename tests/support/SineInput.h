#pragma once
// Makes a test sink's signal the audio session's input. Main thread.
#include <vector>

#include "platform/audio/AudioSession.h"
#include "support/PulseTestSink.h"

namespace TestSupport {

/// Plays a looped 1 kHz sine of `amplitude` (plus a constant `dcOffset`) into `sink`, makes the
/// sink's virtual source the audio session's input and activates the session. Answers false when the
/// sink could not play or no server answers.
inline bool useSineAsInput(PulseTestSink& sink, double amplitude, double dcOffset = 0.0)
{
    std::vector<float> tone = PulseTestSink::sine(1000, amplitude, 441);  // 441 frames: 10 periods
    for (float& sample : tone)
        sample += float(dcOffset);
    if (!sink.isReady() || !sink.playLooped(tone))
        return false;
    AudioSession::sharedInstance().setPreferredInput(sink.sourceName());
    return AudioSession::sharedInstance().setActive(true);
}

}  // namespace TestSupport
