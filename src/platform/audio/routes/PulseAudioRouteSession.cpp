#include "platform/audio/routes/PulseAudioRouteSession.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <pulse/error.h>
#include <pulse/timeval.h>

#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"

Q_LOGGING_CATEGORY(lcRoutes, "sonarium.audio.routes")

namespace {

constexpr int kFirstListWaitMs = 2000;
constexpr pa_usec_t kReconnectDelayUs = 2 * PA_USEC_PER_SEC;

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

PulseRouteMapping::Source sourceFromInfo(const pa_source_info& info)
{
    PulseRouteMapping::Source source;
    source.index = info.index;
    source.name = QString::fromUtf8(info.name);
    source.description = QString::fromUtf8(info.description);
    source.onSoundCard = info.card != PA_INVALID_INDEX;
    source.monitor = info.monitor_of_sink != PA_INVALID_INDEX;
    for (const char* key : {"device.bus", "device.api", "bluetooth.protocol", "api.bluez5.profile"}) {
        if (const char* value = pa_proplist_gets(info.proplist, key))
            source.properties.insert(QString::fromUtf8(key), QString::fromUtf8(value));
    }
    for (uint32_t i = 0; i < info.n_ports; ++i) {
        const pa_source_port_info& port = *info.ports[i];
        const QString name = QString::fromUtf8(port.name);
        const bool headset = port.type == PA_DEVICE_PORT_TYPE_HEADSET || name.contains(QLatin1String("headset"))
                          || name.contains(QLatin1String("headphone-mic"));
        source.ports.append({name, QString::fromUtf8(port.description), headset, port.available == PA_PORT_AVAILABLE_NO});
    }
    if (info.active_port)
        source.activePort = QString::fromUtf8(info.active_port->name);
    return source;
}

void postRouteChange(uint reason)
{
    MainQueue::async([reason] {
        NotificationCenter::defaultCenter().post(AudioRouteSession::RouteChangeNotification, {},
                                                 {{AudioRouteSession::RouteChangeReasonKey, reason}});
    });
}

}  // namespace

PulseAudioRouteSession::PulseAudioRouteSession()
    : ownProcessId_(QString::number(QCoreApplication::applicationPid()))
{
    if (!loop_.start()) {
        qCWarning(lcRoutes) << "Could not start the audio server thread; no audio input is available";
        return;
    }
    {
        PulseThreadedMainLoop::Lock lock(loop_);
        connectContext();
    }
    QMutexLocker lock(&mutex_);
    if (!firstAttemptFinished_)
        firstAttemptDone_.wait(&mutex_, kFirstListWaitMs);
}

PulseAudioRouteSession::~PulseAudioRouteSession()
{
    PulseThreadedMainLoop::Lock lock(loop_);
    if (reconnectTimer_) {
        loop_.api()->time_free(reconnectTimer_);
        reconnectTimer_ = nullptr;
    }
    dropContext();
}

QList<AudioSessionPortDescription> PulseAudioRouteSession::availableInputs() const
{
    QList<AudioSessionPortDescription> ports;
    for (const auto& input : snapshot().inputs)
        ports.append(input.port);
    return ports;
}

QList<AudioSessionPortDescription> PulseAudioRouteSession::currentRouteInputs() const
{
    const Snapshot current = snapshot();
    if (const auto* input = routeInput(current))
        return {input->port};
    return {};
}

bool PulseAudioRouteSession::setPreferredInput(const AudioSessionPortDescription& port, QString* error)
{
    const Snapshot current = snapshot();
    const auto input = std::find_if(current.inputs.begin(), current.inputs.end(),
                                    [&](const auto& candidate) { return candidate.port.UID == port.UID; });
    if (input == current.inputs.end()) {
        setError(error, QStringLiteral("The input \"%1\" is not available").arg(port.portName));
        return false;
    }
    const QByteArray sourceName = input->sourceName.toUtf8();
    const bool madeDefault = runRequest(
        [&](pa_context* context, pa_context_success_cb_t done, void* result) {
            return pa_context_set_default_source(context, sourceName.constData(), done, result);
        },
        error);
    if (!madeDefault)
        return false;

    const auto source = std::find_if(current.sources.begin(), current.sources.end(),
                                     [&](const auto& s) { return s.name == input->sourceName; });
    if (!input->sourcePort.isEmpty() && source != current.sources.end() && source->activePort != input->sourcePort) {
        const QByteArray portName = input->sourcePort.toUtf8();
        const bool switched = runRequest(
            [&](pa_context* context, pa_context_success_cb_t done, void* result) {
                return pa_context_set_source_port_by_name(context, sourceName.constData(), portName.constData(),
                                                          done, result);
            },
            error);
        if (!switched)
            return false;
    }

    // Streams that were given a source explicitly do not follow the default; move ours.
    for (quint32 stream : current.ownRecordStreams) {
        QString moveError;
        const bool moved = runRequest(
            [&](pa_context* context, pa_context_success_cb_t done, void* result) {
                return pa_context_move_source_output_by_name(context, stream, sourceName.constData(), done, result);
            },
            &moveError);
        if (!moved)
            qCWarning(lcRoutes) << "Could not move record stream" << stream << "to" << input->sourceName << ":"
                                << moveError;
    }
    return true;
}

bool PulseAudioRouteSession::setPreferredDataSource(const AudioSessionPortDescription& port,
                                                    const AudioSessionDataSourceDescription& dataSource,
                                                    QString* error)
{
    const Snapshot current = snapshot();
    for (const auto& input : current.inputs) {
        if (input.port.UID != port.UID || !input.dataSourcePorts.contains(dataSource.dataSourceID))
            continue;
        const QByteArray sourceName = input.sourceName.toUtf8();
        const QByteArray portName = input.dataSourcePorts.value(dataSource.dataSourceID).toUtf8();
        return runRequest(
            [&](pa_context* context, pa_context_success_cb_t done, void* result) {
                return pa_context_set_source_port_by_name(context, sourceName.constData(), portName.constData(),
                                                          done, result);
            },
            error);
    }
    setError(error, QStringLiteral("The data source \"%1\" of \"%2\" is not available")
                        .arg(dataSource.dataSourceName, port.portName));
    return false;
}

PulseAudioRouteSession::Snapshot PulseAudioRouteSession::snapshot() const
{
    QMutexLocker lock(&mutex_);
    return snapshot_;
}

const PulseRouteMapping::Input* PulseAudioRouteSession::routeInput(const Snapshot& snapshot) const
{
    for (const auto& source : snapshot.sources) {
        if (source.name == snapshot.routeSourceName)
            return PulseRouteMapping::inputOfSource(snapshot.inputs, source.name, source.activePort);
    }
    return nullptr;
}

bool PulseAudioRouteSession::runRequest(const Request& request, QString* error)
{
    if (loop_.isLoopThread()) {
        setError(error, QStringLiteral("Audio inputs cannot be changed from the audio server's own thread"));
        return false;
    }
    PulseThreadedMainLoop::Lock lock(loop_);
    if (!context_ || pa_context_get_state(context_) != PA_CONTEXT_READY) {
        setError(error, QStringLiteral("No audio server answers"));
        return false;
    }
    struct Result {
        const PulseThreadedMainLoop* loop;
        bool success = false;
    } result{&loop_};
    const auto done = [](pa_context*, int success, void* data) {
        auto* r = static_cast<Result*>(data);
        r->success = success != 0;
        r->loop->signal();
    };
    const bool finished = loop_.waitForOperation(request(context_, done, &result));
    if (finished && result.success)
        return true;
    setError(error, context_ ? QString::fromUtf8(pa_strerror(pa_context_errno(context_)))
                             : QStringLiteral("The audio server went away"));
    return false;
}

// --- PulseAudio thread --------------------------------------------------------------------

void PulseAudioRouteSession::connectContext()
{
    context_ = pa_context_new(loop_.api(), "Sonarium");
    pa_context_set_state_callback(context_, &PulseAudioRouteSession::onContextState, this);
    // A refused connection may already have been reported through the state callback.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 && context_)
        connectionLost();
}

void PulseAudioRouteSession::onContextState(pa_context*, void* self)
{
    static_cast<PulseAudioRouteSession*>(self)->handleContextState();
}

void PulseAudioRouteSession::handleContextState()
{
    // Requests waiting in runRequest() learn of every state change.
    loop_.signal();
    switch (pa_context_get_state(context_)) {
    case PA_CONTEXT_READY:
        if (serverUnreachable_)
            qCInfo(lcRoutes) << "Audio server reached; audio inputs are tracked again";
        serverUnreachable_ = false;
        pa_context_set_subscribe_callback(context_, &PulseAudioRouteSession::onSubscriptionEvent, this);
        if (pa_operation* op = pa_context_subscribe(
                context_,
                pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SOURCE | PA_SUBSCRIPTION_MASK_SOURCE_OUTPUT
                                       | PA_SUBSCRIPTION_MASK_SERVER),
                nullptr, nullptr))
            pa_operation_unref(op);
        refresh();
        return;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        connectionLost();
        return;
    default:
        return;
    }
}

void PulseAudioRouteSession::connectionLost()
{
    if (!serverUnreachable_)
        qCWarning(lcRoutes).nospace() << "No audio server answers (" << pa_strerror(pa_context_errno(context_))
                                      << "); no audio input is available until one does";
    serverUnreachable_ = true;
    dropContext();
    publish({});
    scheduleReconnect();
}

void PulseAudioRouteSession::dropContext()
{
    if (!context_)
        return;
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_set_subscribe_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
    refreshing_ = false;
    refreshAgain_ = false;
    loop_.signal();
}

void PulseAudioRouteSession::scheduleReconnect()
{
    timeval when{};
    pa_gettimeofday(&when);
    pa_timeval_add(&when, kReconnectDelayUs);
    reconnectTimer_ = loop_.api()->time_new(loop_.api(), &when, &PulseAudioRouteSession::onReconnectTimer, this);
}

void PulseAudioRouteSession::onReconnectTimer(pa_mainloop_api* api, pa_time_event* event, const timeval*, void* self)
{
    auto* session = static_cast<PulseAudioRouteSession*>(self);
    api->time_free(event);
    session->reconnectTimer_ = nullptr;
    session->connectContext();
}

void PulseAudioRouteSession::onSubscriptionEvent(pa_context*, pa_subscription_event_type_t, uint32_t, void* self)
{
    auto* session = static_cast<PulseAudioRouteSession*>(self);
    if (session->refreshing_)
        session->refreshAgain_ = true;
    else
        session->refresh();
}

void PulseAudioRouteSession::refresh()
{
    refreshing_ = true;
    refreshAgain_ = false;
    building_ = {};
    defaultSourceName_.clear();
    ownStreamSources_.clear();
    pendingReplies_ = 3;
    for (pa_operation* op : {pa_context_get_server_info(context_, &PulseAudioRouteSession::onServerInfo, this),
                             pa_context_get_source_info_list(context_, &PulseAudioRouteSession::onSourceInfo, this),
                             pa_context_get_source_output_info_list(
                                 context_, &PulseAudioRouteSession::onSourceOutputInfo, this)}) {
        // A request that cannot be sent means the context is failing; its state callback follows.
        if (op)
            pa_operation_unref(op);
    }
}

void PulseAudioRouteSession::onServerInfo(pa_context*, const pa_server_info* info, void* self)
{
    auto* session = static_cast<PulseAudioRouteSession*>(self);
    if (info && info->default_source_name)
        session->defaultSourceName_ = QString::fromUtf8(info->default_source_name);
    session->replyArrived();
}

void PulseAudioRouteSession::onSourceInfo(pa_context*, const pa_source_info* info, int eol, void* self)
{
    auto* session = static_cast<PulseAudioRouteSession*>(self);
    if (eol == 0 && info) {
        session->building_.sources.append(sourceFromInfo(*info));
        return;
    }
    session->replyArrived();
}

void PulseAudioRouteSession::onSourceOutputInfo(pa_context*, const pa_source_output_info* info, int eol, void* self)
{
    auto* session = static_cast<PulseAudioRouteSession*>(self);
    if (eol == 0 && info) {
        const char* pid = pa_proplist_gets(info->proplist, PA_PROP_APPLICATION_PROCESS_ID);
        if (pid && session->ownProcessId_ == QLatin1String(pid)) {
            session->building_.ownRecordStreams.append(info->index);
            session->ownStreamSources_.append(info->source);
        }
        return;
    }
    session->replyArrived();
}

void PulseAudioRouteSession::replyArrived()
{
    if (--pendingReplies_ > 0)
        return;
    Snapshot next = std::move(building_);
    next.routeSourceName = defaultSourceName_;
    if (!ownStreamSources_.isEmpty()) {
        for (const auto& source : next.sources)
            if (source.index == ownStreamSources_.first())
                next.routeSourceName = source.name;
    }
    next.inputs = PulseRouteMapping::inputsFromSources(next.sources);
    publish(std::move(next));
    refreshing_ = false;
    if (refreshAgain_)
        refresh();
}

void PulseAudioRouteSession::publish(Snapshot next)
{
    const auto routeUid = [this](const Snapshot& s) {
        const auto* input = routeInput(s);
        return input ? input->port.UID : QString();
    };
    QMutexLocker lock(&mutex_);
    const Snapshot previous = std::exchange(snapshot_, std::move(next));
    const bool announce = firstAttemptFinished_;
    firstAttemptFinished_ = true;
    firstAttemptDone_.wakeAll();
    // The first list is the starting state, not a change.
    if (!announce)
        return;
    for (uint reason : PulseRouteMapping::routeChangeReasons(previous.inputs, routeUid(previous), snapshot_.inputs,
                                                             routeUid(snapshot_)))
        postRouteChange(reason);
}
