#include "hearing/HearingToneOutputs.h"

#include "platform/audio/TonePlaybackStream.h"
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
    return std::make_unique<TonePlaybackStream>();
}

void HearingToneOutputs::setMakerForTesting(std::function<std::unique_ptr<ToneOutput>()> maker)
{
    hearingToneOutputMaker() = std::move(maker);
    SharedInstances::registerReset([] { hearingToneOutputMaker() = nullptr; });
}
