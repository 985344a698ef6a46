/*
 * Creates one service on first access and registers a reset that drops it, so the next access
 * builds a fresh one. Each set-up first switches the registered profile selection, then drives the
 * shared audio session. Playback deactivates the session before changing category; recording
 * reconfigures it while it stays as it was.
 */
#include "engine/capture/AudioSessionService.h"

#include "engine/services/InputProfileSelection.h"
#include "platform/audio/AudioSession.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/registry/RegisteredAccessor.h"

namespace {
std::unique_ptr<AudioSessionService>& sharedServiceInstance()
{
    static std::unique_ptr<AudioSessionService> service;
    return service;
}
}  // namespace

AudioSessionService& AudioSessionService::sharedService()
{
    auto& service = sharedServiceInstance();
    // The reset hook is registered once for each instance created, not on every access.
    if (!service) {
        service = std::make_unique<AudioSessionService>();
        SharedInstances::registerReset([] { sharedServiceInstance().reset(); });
    }
    return *service;
}

void AudioSessionService::setupSessionForRecording()
{
    // When no selection is registered, the profile step is skipped.
    if (InputProfileSelection* profiles = RegisteredAccessor<InputProfileSelection>::get())
        profiles->setIgnoreProfiles(false);
    AudioSession& session = AudioSession::sharedInstance();
    session.setCategory(AudioSession::Category::PlayAndRecord,
                        AudioSession::MixWithOthers | AudioSession::AllowBluetooth | AudioSession::DefaultToSpeaker);
    session.setMode(AudioSession::Mode::Measurement);
    // At 44100 Hz, 0.005 s asks for about 220 frames per I/O buffer.
    session.setPreferredIOBufferDuration(0.005);
    session.setPreferredSampleRate(44100);
    session.setActive(true);
}

void AudioSessionService::setupSessionForPlayback()
{
    if (InputProfileSelection* profiles = RegisteredAccessor<InputProfileSelection>::get())
        profiles->setIgnoreProfiles(true);
    AudioSession& session = AudioSession::sharedInstance();
    session.setActive(false);
    session.setCategory(AudioSession::Category::Playback);
    session.setMode(AudioSession::Mode::Default);
    session.setActive(true);
}
