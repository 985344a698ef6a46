#pragma once
#include <QMutex>
#include <QWaitCondition>

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/subscribe.h>

#include <functional>

#include "platform/audio/routes/AudioRouteSession.h"
#include "platform/audio/routes/PulseRouteMapping.h"
#include "platform/audio/routes/PulseThreadedMainLoop.h"

/// The audio session's inputs on a PulseAudio (or PipeWire) server.
///
/// Inputs are the server's sources and their ports (rules in PulseRouteMapping). The preferred
/// input is the server's default source; choosing one also moves this process's record streams
/// to it. The input in use is the source this process records from, else the default source.
/// The session subscribes to source, record-stream and server events; after each it reads the
/// lists again and posts RouteChangeNotification (on the main thread) when the inputs changed:
/// reason 2 when an input went away, 1 when one came, 8 for any other change. When the server
/// goes away the inputs become empty (reason 2) and the session tries again every two seconds.
///
/// Threads: as AudioRouteSession. Callbacks run on the session's own PulseAudio thread.
class PulseAudioRouteSession final : public AudioRouteSession {
public:
    /// Connects and waits a moment (at most two seconds) for the first list of inputs.
    /// Main thread.
    PulseAudioRouteSession();
    ~PulseAudioRouteSession() override;

    QList<AudioSessionPortDescription> availableInputs() const override;
    QList<AudioSessionPortDescription> currentRouteInputs() const override;
    bool setPreferredInput(const AudioSessionPortDescription& port, QString* error) override;
    bool setPreferredDataSource(const AudioSessionPortDescription& port,
                                const AudioSessionDataSourceDescription& dataSource, QString* error) override;

private:
    struct Snapshot {
        QList<PulseRouteMapping::Source> sources;
        QList<PulseRouteMapping::Input> inputs;
        QString routeSourceName;
        QList<quint32> ownRecordStreams;
    };

    // On the PulseAudio thread (or with the loop locked).
    void connectContext();
    void handleContextState();
    void connectionLost();
    void dropContext();
    void scheduleReconnect();
    void refresh();
    void replyArrived();
    void publish(Snapshot next);

    static void onContextState(pa_context* context, void* self);
    static void onSubscriptionEvent(pa_context* context, pa_subscription_event_type_t type, uint32_t index, void* self);
    static void onServerInfo(pa_context* context, const pa_server_info* info, void* self);
    static void onSourceInfo(pa_context* context, const pa_source_info* info, int eol, void* self);
    static void onSourceOutputInfo(pa_context* context, const pa_source_output_info* info, int eol, void* self);
    static void onReconnectTimer(pa_mainloop_api* api, pa_time_event* event, const struct timeval* tv, void* self);

    Snapshot snapshot() const;
    const PulseRouteMapping::Input* routeInput(const Snapshot& snapshot) const;
    using Request = std::function<pa_operation*(pa_context*, pa_context_success_cb_t, void*)>;
    /// Sends one request that reports success and waits for the answer. Any thread but the
    /// PulseAudio one.
    bool runRequest(const Request& request, QString* error);

    PulseThreadedMainLoop loop_;
    const QString ownProcessId_;

    // Loop thread state.
    pa_context* context_ = nullptr;
    pa_time_event* reconnectTimer_ = nullptr;
    bool refreshing_ = false;
    bool refreshAgain_ = false;
    int pendingReplies_ = 0;
    Snapshot building_;
    QString defaultSourceName_;
    QList<quint32> ownStreamSources_;
    bool serverUnreachable_ = false;

    // Shared with readers.
    mutable QMutex mutex_;
    QWaitCondition firstAttemptDone_;
    bool firstAttemptFinished_ = false;
    Snapshot snapshot_;
};
