#include "hearing/HearingToneOutputs.h"

#include "platform/audio/TonePlaybackStream.h"
#include "platform/audio/routes/AudioOutputRoute.h"
#include "platform/foundation/SharedInstances.h"

namespace {
std::function<std::unique_ptr<ToneOutput>()>& hearingToneOutputMaker()
{
    static std::function<std::unique_ptr<ToneOutput>()> maker;
    return maker;
}
}  // namespace

std::unique_ptr<ToneOutput> HearingToneOutputs::make()
{
    if (const auto& maker = hearingToneOutputMaker())
        return maker();
    // The device the route describes, which the flow checked (headphones, volume, channels):
    // without a name the server may pick another, e.g. one it remembers for test tones. Read
    // whenever the stream opens: headphones that dropped and came back are another device, and
    // the screen may have been made while another output was in use.
    return std::make_unique<TonePlaybackStream>(
        TonePlaybackStream::DeviceNameSource([] { return AudioOutputRoute::shared()->outputDeviceName(); }));
}

void HearingToneOutputs::setMakerForTesting(std::function<std::unique_ptr<ToneOutput>()> maker)
{
    hearingToneOutputMaker() = std::move(maker);
    SharedInstances::registerReset([] { hearingToneOutputMaker() = nullptr; });
}
