#pragma once
#include <functional>
#include <memory>

class ToneOutput;

/// Where the hearing test's tones play: a new TonePlaybackStream to the device the shared output
/// route reads each time the stream opens (the default output when it has not answered yet),
/// unless a test installed another maker (an offline output, a test sink).
/// Main thread only.
namespace HearingToneOutputs {

std::unique_ptr<ToneOutput> make();
/// Until SharedInstances::resetAllForTesting().
void setMakerForTesting(std::function<std::unique_ptr<ToneOutput>()> maker);

}  // namespace HearingToneOutputs
