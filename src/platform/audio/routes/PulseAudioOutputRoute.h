#pragma once
#include <QMap>
#include <QMutex>
#include <QTimer>

#include <pulse/introspect.h>
#include <pulse/subscribe.h>

#include "platform/audio/PulseMainLoop.h"
#include "platform/audio/routes/AudioOutputRoute.h"

/// The output route on a PulseAudio (or PipeWire) server, on a connection of its own: the
/// server's default sink is the output, its volume (the mean of its channels over the normal
/// volume, clamped to 0..1) is the output volume, its mute flag says whether it is muted, and
/// its active port says the port type (outputPortType()). The route subscribes to sink and server events and reads the default
/// sink again after each; when the server goes away the route keeps its last values and a watch
/// on the main thread connects again once it answers.
///
/// Threads: as AudioOutputRoute; create and destroy on the main thread. Server callbacks run on
/// the connection's PulseAudio thread.
class PulseAudioOutputRoute final : public AudioOutputRoute {
    Q_OBJECT
public:
    /// What the port-type rules read of a sink.
    struct SinkFacts {
        bool onSoundCard = false;
        /// "device.bus", "device.form_factor", "bluetooth.protocol", "api.bluez5.profile".
        QMap<QString, QString> properties;
        QString activePortName;
        /// The active port's pa_device_port_type (0 unknown).
        unsigned activePortType = 0;
    };

    /// The port type of a sink, first rule that matches: Bluetooth by its profile (A2DP, LE
    /// audio, else hands-free); a port or form factor of headphones or a headset (or a port
    /// named so) is "Headphones"; USB audio; HDMI; any other sound card port is the built-in
    /// "Speaker"; a sink on no sound card (a virtual or null sink) is "LineOut". Any thread.
    static QString outputPortType(const SinkFacts& sink);

    PulseAudioOutputRoute();
    ~PulseAudioOutputRoute() override;

    float outputVolume() const override;
    bool setOutputVolume(float volume) override;
    QStringList currentOutputPortTypes() const override;
    int outputChannelCount() const override;
    bool outputMuted() const override;
    QString outputDeviceName() const override;

private:
    struct Snapshot {
        QString sinkName;
        float volume = 0;
        int channels = 0;
        bool muted = false;
        QString portType;
    };

    // Main thread.
    void watchConnection();
    void announce(const Snapshot& before, const Snapshot& after);

    // PulseAudio thread.
    void startTracking();
    void refresh();
    static void onSubscriptionEvent(pa_context* context, pa_subscription_event_type_t type, uint32_t index, void* self);
    static void onServerInfo(pa_context* context, const pa_server_info* info, void* self);
    static void onSinkInfo(pa_context* context, const pa_sink_info* info, int eol, void* self);
    void publish(const Snapshot& next);

    Snapshot snapshot() const;

    PulseMainLoop pulse_;
    QTimer watch_;
    bool reportedUnreachable_ = false;  // main thread

    mutable QMutex mutex_;
    Snapshot snapshot_;
};
