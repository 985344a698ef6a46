#pragma once
#include <QMutex>
#include <QTimer>

#include <pulse/introspect.h>
#include <pulse/subscribe.h>

#include <atomic>
#include <functional>

#include "platform/audio/PulseMainLoop.h"
#include "platform/audio/routes/AudioRouteSession.h"
#include "platform/audio/routes/PulseRouteMapping.h"

/// The audio session's inputs on a PulseAudio (or PipeWire) server, on a connection of its own.
///
/// Inputs are the server's sources and their ports (rules in PulseRouteMapping). The input in
/// use is the source this process captures from (its record streams on the audio session's
/// connection), else the preferred input, else the server's default source. Preferring an
/// input names its source to the audio session (new capture streams open on it), moves the
/// live capture streams there and switches the source to the input's port; the server's
/// default source is left alone, so other programs are not affected.
///
/// The session subscribes to source, record-stream and server events; after each it reads the
/// lists again and, when the inputs changed, posts AudioSession::RouteChangeNotification on the
/// main thread: OldDeviceUnavailable when an input went away, NewDeviceAvailable when one came,
/// RouteConfigurationChange for any other change. When the server goes away the inputs become
/// empty (OldDeviceUnavailable) and a watch on the main thread connects again once it answers.
///
/// Nothing here waits for the server: connecting, reading the lists and the preferring
/// requests all run on the PulseAudio thread, so the main thread never stalls on a slow or
/// absent server. The lists are empty until the server's first answer.
///
/// Threads: as AudioRouteSession; create and destroy on the main thread. Server callbacks run
/// on the connection's PulseAudio thread.
class PulseAudioRouteSession final : public AudioRouteSession {
public:
    /// Starts connecting; the inputs arrive once the server answers (without a server they stay
    /// empty and the session keeps trying).
    PulseAudioRouteSession();
    ~PulseAudioRouteSession() override;

    QList<AudioSessionPortDescription> availableInputs() const override;
    QList<AudioSessionPortDescription> currentRouteInputs() const override;
    bool setPreferredInput(const AudioSessionPortDescription& port, QString* error) override;
    bool setPreferredDataSource(const AudioSessionPortDescription& port,
                                const AudioSessionDataSourceDescription& dataSource, QString* error) override;

    /// True once a list of inputs has come from a server. Any thread.
    bool hasReadInputs() const { return listsRead_.load() > 0; }

private:
    struct Snapshot {
        QList<PulseRouteMapping::Source> sources;
        QList<PulseRouteMapping::Input> inputs;
        QString routeSourceName;
        QList<quint32> captureStreams;
    };

    // Main thread.
    void connectAsync();
    void watchConnection();
    void noteServerUnreachable(const QString& message);

    // PulseAudio thread (or with the loop locked).
    void startTracking();
    /// Asks the server to record `sourceName` through `portName`; a refusal is logged.
    void switchPortLocked(const QString& sourceName, const QString& portName);
    void refresh();
    void replyArrived();
    // Any thread: replaces the snapshot and announces what changed.
    void publish(Snapshot next);
    static void onSubscriptionEvent(pa_context* context, pa_subscription_event_type_t type, uint32_t index, void* self);
    static void onServerInfo(pa_context* context, const pa_server_info* info, void* self);
    static void onSourceInfo(pa_context* context, const pa_source_info* info, int eol, void* self);
    static void onSourceOutputInfo(pa_context* context, const pa_source_output_info* info, int eol, void* self);

    Snapshot snapshot() const;

    // This process's record streams are those on the audio session's connection.
    const QString ownProcessId_;
    const QString captureClientName_;
    PulseMainLoop pulse_;
    QTimer watch_;
    bool serverUnreachable_ = false;  // main thread

    // With the loop locked.
    bool refreshing_ = false;
    bool refreshAgain_ = false;
    int pendingReplies_ = 0;
    std::atomic<quint64> listsRead_{0};
    Snapshot building_;
    QString defaultSourceName_;
    QList<quint32> captureStreamSources_;

    // Shared with readers on any thread.
    mutable QMutex mutex_;
    bool firstListPublished_ = false;
    QString preferredSourceName_;
    Snapshot snapshot_;
};
