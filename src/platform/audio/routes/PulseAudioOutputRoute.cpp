/*
 * Tracks the server's default sink on a PulseAudio connection of its own and publishes it as a
 * snapshot. The ready hook subscribes to sink and server events. Each event asks for the server
 * info, then for the default sink's info, whose fields become a Snapshot. publish() swaps the
 * snapshot under the mutex and queues announce() to the main thread, which emits only the signals
 * whose values changed. Readers copy the snapshot under the same mutex, and a one-second timer
 * reconnects while the connection is down.
 */
#include "platform/audio/routes/PulseAudioOutputRoute.h"

#include <QLoggingCategory>

#include <pulse/error.h>
#include <pulse/volume.h>

#include <QMetaObject>

#include <algorithm>
#include <cmath>
#include <utility>


Q_LOGGING_CATEGORY(lcOutputRoute, "sonarium.audio.output")

namespace {
constexpr int kOutputRouteWatchMs = 1000;

// Matches port names such as "analog-output-headphones" in any letter case.
bool outputPortMentionsHeadphones(const QString& text)
{
    return text.contains(QLatin1String("headphone"), Qt::CaseInsensitive)
           || text.contains(QLatin1String("headset"), Qt::CaseInsensitive);
}
}  // namespace

QString PulseAudioOutputRoute::outputPortType(const SinkFacts& sink)
{
    const QString bus = sink.properties.value(QStringLiteral("device.bus"));
    if (bus == QLatin1String("bluetooth")) {
        // Both profile properties are joined, so whichever one the server sets is read; "a2dp" is
        // tested before "bap" or "le".
        const QString profile = sink.properties.value(QStringLiteral("api.bluez5.profile"))
                                + sink.properties.value(QStringLiteral("bluetooth.protocol"));
        if (profile.contains(QLatin1String("a2dp")))
            return BluetoothA2DP;
        if (profile.contains(QLatin1String("bap")) || profile.contains(QLatin1String("le")))
            return BluetoothLE;
        return BluetoothHFP;
    }
    const QString formFactor = sink.properties.value(QStringLiteral("device.form_factor"));
    // Tested before the USB bus, so a USB headset that reports a headset form factor or port is
    // "Headphones".
    if (sink.activePortType == PA_DEVICE_PORT_TYPE_HEADPHONES || sink.activePortType == PA_DEVICE_PORT_TYPE_HEADSET
        || formFactor == QLatin1String("headphone") || formFactor == QLatin1String("headset")
        || outputPortMentionsHeadphones(sink.activePortName))
        return Headphones;
    if (bus == QLatin1String("usb"))
        return USBAudio;
    // The port-name test for "hdmi" is case-sensitive.
    if (sink.activePortType == PA_DEVICE_PORT_TYPE_HDMI || sink.activePortName.contains(QLatin1String("hdmi")))
        return HDMI;
    // A sink with no card index (virtual or null sink) counts as a line out.
    return sink.onSoundCard ? Speaker : LineOut;
}

PulseAudioOutputRoute::PulseAudioOutputRoute() : pulse_(QStringLiteral("Sonarium output route"))
{
    // The hook runs on the PulseAudio thread once the connection is ready, and on each
    // reconnection that reaches ready.
    pulse_.setReadyHook([this] { startTracking(); });
    watch_.setInterval(kOutputRouteWatchMs);
    watch_.callOnTimeout([this] { watchConnection(); });
    // Started before the first connect so a server that does not answer yet is retried every
    // second.
    watch_.start();
    pulse_.connectAsync();
}

PulseAudioOutputRoute::~PulseAudioOutputRoute()
{
    // Stopped first so no reconnect is attempted while the connection is torn down.
    watch_.stop();
    // No callback of ours runs once the context is gone.
    pulse_.disconnect();
}

float PulseAudioOutputRoute::outputVolume() const
{
    return snapshot().volume;
}

QStringList PulseAudioOutputRoute::currentOutputPortTypes() const
{
    const Snapshot current = snapshot();
    // Empty before the first answer, so the list is then empty too.
    return current.portType.isEmpty() ? QStringList() : QStringList{current.portType};
}

int PulseAudioOutputRoute::outputChannelCount() const
{
    return snapshot().channels;
}

bool PulseAudioOutputRoute::outputMuted() const
{
    return snapshot().muted;
}

QString PulseAudioOutputRoute::outputDeviceName() const
{
    return snapshot().sinkName;
}

bool PulseAudioOutputRoute::setOutputVolume(float volume)
{
    const Snapshot current = snapshot();
    // Nothing to address before the first answer names a sink.
    if (!pulse_.isConnected() || current.sinkName.isEmpty())
        return false;
    pa_cvolume channels;
    // Every channel gets the same level, at least one channel; 0.5 gives lround(0.5 × 65536) =
    // 32768.
    pa_cvolume_set(&channels, unsigned(std::max(1, current.channels)),
                   pa_volume_t(std::lround(std::clamp(volume, 0.0f, 1.0f) * PA_VOLUME_NORM)));
    // The context is used by the PulseAudio thread, so calls into it hold the loop's lock.
    PulseMainLoop::Lock lock(pulse_);
    pa_context* context = pulse_.context();
    // No completion callback: the change comes back as a sink event, whose refresh publishes the
    // new volume and so emits outputVolumeChanged.
    pa_operation* op = pa_context_set_sink_volume_by_name(context, current.sinkName.toUtf8().constData(), &channels,
                                                           nullptr, nullptr);
    if (!op) {
        qCWarning(lcOutputRoute).noquote() << "Setting the output volume failed:" << pa_strerror(pa_context_errno(context));
        return false;
    }
    pa_operation_unref(op);
    return true;
}

PulseAudioOutputRoute::Snapshot PulseAudioOutputRoute::snapshot() const
{
    QMutexLocker lock(&mutex_);
    return snapshot_;
}

// --- main thread --------------------------------------------------------------------------

void PulseAudioOutputRoute::watchConnection()
{
    switch (pulse_.connectionState()) {
    case PulseMainLoop::ConnectionState::Ready:
        // Cleared so the next outage is logged again.
        reportedUnreachable_ = false;
        return;
    case PulseMainLoop::ConnectionState::Connecting:
        return;
    case PulseMainLoop::ConnectionState::Down:
        break;
    }
    // Warns once per outage; the snapshot keeps its last values meanwhile.
    if (!std::exchange(reportedUnreachable_, true))
        qCWarning(lcOutputRoute).noquote() << "No audio server answers; the output route keeps its last values";
    pulse_.connectAsync();
}

void PulseAudioOutputRoute::announce(const Snapshot& before, const Snapshot& after)
{
    // Volumes are compared exactly, so any change of the averaged level emits.
    if (before.sinkName != after.sinkName || before.portType != after.portType)
        emit routeChanged();
    if (before.volume != after.volume)
        emit outputVolumeChanged(after.volume);
    if (before.muted != after.muted)
        emit outputMutedChanged(after.muted);
}

// --- PulseAudio thread --------------------------------------------------------------------

void PulseAudioOutputRoute::startTracking()
{
    pa_context* context = pulse_.context();
    pa_context_set_subscribe_callback(context, &PulseAudioOutputRoute::onSubscriptionEvent, this);
    // Events for any sink, not just the default, lead to a full refresh; server events catch a
    // change of default sink.
    const auto mask = pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER);
    if (pa_operation* op = pa_context_subscribe(context, mask, nullptr, nullptr))
        pa_operation_unref(op);
    refresh();
}

void PulseAudioOutputRoute::onSubscriptionEvent(pa_context*, pa_subscription_event_type_t, uint32_t, void* self)
{
    // The event's type and index are ignored: every event rereads the default sink.
    static_cast<PulseAudioOutputRoute*>(self)->refresh();
}

void PulseAudioOutputRoute::refresh()
{
    // The default sink first; its details follow in onServerInfo.
    if (pa_operation* op = pa_context_get_server_info(pulse_.context(), &PulseAudioOutputRoute::onServerInfo, this))
        pa_operation_unref(op);
}

void PulseAudioOutputRoute::onServerInfo(pa_context* context, const pa_server_info* info, void* self)
{
    // With no default sink the snapshot keeps its previous values.
    if (!info || !info->default_sink_name)
        return;
    if (pa_operation* op = pa_context_get_sink_info_by_name(context, info->default_sink_name,
                                                            &PulseAudioOutputRoute::onSinkInfo, self))
        pa_operation_unref(op);
}

void PulseAudioOutputRoute::onSinkInfo(pa_context*, const pa_sink_info* info, int eol, void* self)
{
    // A nonzero eol marks the end of the list (or an error) and carries no sink.
    if (eol != 0 || !info)
        return;
    SinkFacts facts;
    facts.onSoundCard = info->card != PA_INVALID_INDEX;
    for (const char* key : {"device.bus", "device.form_factor", "bluetooth.protocol", "api.bluez5.profile"}) {
        if (const char* value = pa_proplist_gets(info->proplist, key))
            facts.properties.insert(QString::fromUtf8(key), QString::fromUtf8(value));
    }
    if (info->active_port) {
        facts.activePortName = QString::fromUtf8(info->active_port->name);
        facts.activePortType = info->active_port->type;
    }
    Snapshot next;
    next.sinkName = QString::fromUtf8(info->name);
    next.channels = info->volume.channels;
    // Mean of the channels over normal volume: 65536 and 32768 average to 49152, which is 0.75;
    // boosted levels above normal read as 1.
    next.volume = std::clamp(float(pa_cvolume_avg(&info->volume)) / float(PA_VOLUME_NORM), 0.0f, 1.0f);
    next.muted = info->mute != 0;
    next.portType = outputPortType(facts);
    static_cast<PulseAudioOutputRoute*>(self)->publish(next);
}

void PulseAudioOutputRoute::publish(const Snapshot& next)
{
    Snapshot before;
    {
        QMutexLocker lock(&mutex_);
        before = snapshot_;
        // Swapped under the mutex so readers on any thread see one whole snapshot.
        snapshot_ = next;
    }
    // Queued to the main thread; dropped when the route is gone by then.
    QMetaObject::invokeMethod(this, [this, before, next] { announce(before, next); }, Qt::QueuedConnection);
}
