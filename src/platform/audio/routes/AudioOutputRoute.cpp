/*
 * Holds the process-wide output route, building the PulseAudio route on first use. It ties the
 * route to SharedInstances resets, so a reset drops it and the next shared() builds a new one.
 * Nothing here locks, so callers keep to the main thread.
 */
#include "platform/audio/routes/AudioOutputRoute.h"

#include "platform/audio/routes/PulseAudioOutputRoute.h"
#include "platform/foundation/SharedInstances.h"

namespace {
std::shared_ptr<AudioOutputRoute> sharedOutputRoute;

// The hook list is emptied by every reset, so the next route registers again.
void registerOutputRouteReset()
{
    // One hook per reset cycle; the hook clears the flag so the next route registers again.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    SharedInstances::registerReset([] {
        sharedOutputRoute.reset();
        registered = false;
    });
}
}  // namespace

std::shared_ptr<AudioOutputRoute> AudioOutputRoute::shared()
{
    if (!sharedOutputRoute) {
        sharedOutputRoute = std::make_shared<PulseAudioOutputRoute>();
        registerOutputRouteReset();
    }
    return sharedOutputRoute;
}

void AudioOutputRoute::setShared(std::shared_ptr<AudioOutputRoute> route)
{
    sharedOutputRoute = std::move(route);
    registerOutputRouteReset();
}
