#pragma once
#include <QString>

#include <cmath>
#include <memory>

#include "hearing/TestEar.h"
#include "platform/audio/ToneOutput.h"
#include "platform/audio/routes/AudioOutputRoute.h"
#include "services/Utils.h"

/// Whether the desktop's sound output can carry an ear's test now, as the shared output route
/// reads it: unmuted, at a volume inside the window the volume step sets, and for one ear at a
/// time stereo headphones (for both ears at once, no headphones). A tone played otherwise would
/// be heard at another level than the test assumes, or not at all, and read as a hearing loss.
/// Main thread only.
namespace HearingOutputCheck {

/// Whole percent of a volume: trunc(double(volume) x 100).
inline int volumePercent(float volume)
{
    return int(std::trunc(double(volume) * 100));
}

/// The volume step's window: 45 to 55 whole percent.
inline bool isVolumeInWindow(float volume)
{
    const int percent = volumePercent(volume);
    return percent >= 45 && percent <= 55;
}

/// The localisation key of why `ear`'s test cannot play on the current output; empty when it can,
/// and while the route has not read the output yet (its answer is checked when it comes).
inline QString problemKey(TestEar ear)
{
    const std::shared_ptr<AudioOutputRoute> route = AudioOutputRoute::shared();
    const QStringList ports = route->currentOutputPortTypes();
    if (ports.isEmpty())
        return {};
    // The kind of output first: when the headphones went away, the volume of the output that
    // took over says nothing of what happened.
    const bool headphones = Utils::usingExternalOutput(ports, {});
    if (ear == TestEar::Both && headphones)
        return QStringLiteral("hearing_test.output.headphones_appeared");
    if (ear != TestEar::Both && !headphones)
        return QStringLiteral("hearing_test.output.headphones_gone");
    // One channel (a headset's call profile) plays this ear's tone into both ears.
    if (ear != TestEar::Both && route->outputChannelCount() == 1)
        return QStringLiteral("hearing_test.output.mono");
    if (route->outputMuted())
        return QStringLiteral("hearing_test.output.muted");
    if (!isVolumeInWindow(route->outputVolume()))
        return QStringLiteral("hearing_test.output.volume_changed");
    return {};
}

/// The localisation key of what the user is told when the tone output failed or refused (a
/// generic refusal for None).
inline QString failureKey(ToneOutputFailure failure)
{
    switch (failure) {
    case ToneOutputFailure::NoServer:
        return QStringLiteral("hearing_test.output.reason.no_server");
    case ToneOutputFailure::OpenTimedOut:
        return QStringLiteral("hearing_test.output.reason.open_timed_out");
    case ToneOutputFailure::Ended:
        return QStringLiteral("hearing_test.output.reason.ended");
    case ToneOutputFailure::Moved:
        return QStringLiteral("hearing_test.output.reason.moved");
    case ToneOutputFailure::Stalled:
        return QStringLiteral("hearing_test.output.reason.stalled");
    case ToneOutputFailure::Refused:
    case ToneOutputFailure::None:
        break;
    }
    return QStringLiteral("hearing_test.output.reason.refused");
}

}  // namespace HearingOutputCheck
