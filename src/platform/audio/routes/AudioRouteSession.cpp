#include "platform/audio/routes/AudioRouteSession.h"

#include <QMutex>

#include "platform/audio/routes/PulseAudioRouteSession.h"
#include "platform/foundation/SharedInstances.h"

namespace {
QMutex sharedMutex;
std::shared_ptr<AudioRouteSession> sharedSession;

// Called with sharedMutex held. The hook list is emptied by every reset, so the next session
// registers again.
void registerResetOnce()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    SharedInstances::registerReset([] {
        std::shared_ptr<AudioRouteSession> dropped;  // destroyed after the lock is released
        QMutexLocker lock(&sharedMutex);
        dropped.swap(sharedSession);
        registered = false;
    });
}
}  // namespace

std::shared_ptr<AudioRouteSession> AudioRouteSession::shared()
{
    QMutexLocker lock(&sharedMutex);
    if (!sharedSession) {
        sharedSession = std::make_shared<PulseAudioRouteSession>();
        registerResetOnce();
    }
    return sharedSession;
}

void AudioRouteSession::setShared(std::shared_ptr<AudioRouteSession> session)
{
    QMutexLocker lock(&sharedMutex);
    sharedSession = std::move(session);
    registerResetOnce();
}
