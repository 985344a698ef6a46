/*
 * Keeps a mutex-guarded snapshot of the server's sources, the inputs derived from them, the input
 * in use and this process's capture streams, and lets callers on any thread read it or prefer an
 * input. Once the separate PulseAudio connection is ready, the session subscribes to source,
 * record-stream and server events. An event starts a refresh, or marks one to follow if a refresh
 * is running. A refresh sends three list requests, and the last reply builds and publishes the
 * next snapshot. Publishing compares it with the previous snapshot and posts route-change reasons
 * on the main queue, while a main-thread timer watches the connection, empties the snapshot when
 * it drops and reconnects.
 */
#include "platform/audio/routes/PulseAudioRouteSession.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <pulse/error.h>

#include <memory>
#include <utility>

#include "platform/audio/AudioSession.h"
#include "platform/foundation/MainQueue.h"

Q_LOGGING_CATEGORY(lcRoutes, "sonarium.audio.routes")

namespace {

// Period of the main-thread connection check; while the server is down it is also the retry
// period, since watchConnection calls connectAsync on every tick that finds the state Down.
constexpr int kWatchIntervalMs = 1000;

void setError(QString* error, const QString& text)
{
    // A null pointer means the caller wants no message, so the text is dropped.
    if (error)
        *error = text;
}

// Sends a request without waiting for it; a refusal is logged when the answer arrives.
// PulseAudio thread's lock held.
void sendLoggingFailure(pa_context* context, pa_operation* operation, const QString& what)
{
    // A null operation means the request could not be queued and no callback will come, so the
    // failure is logged now from the context's error.
    if (!operation) {
        qCWarning(lcRoutes).noquote() << what << "failed:" << pa_strerror(pa_context_errno(context));
        return;
    }
    // The answer is handled by the callback from loggingFailure, so only the handle is released
    // here.
    pa_operation_unref(operation);
}

pa_context_success_cb_t loggingFailure()
{
    // A lambda without captures converts to the plain function pointer PulseAudio expects; the
    // description travels as heap-allocated userdata.
    return [](pa_context* context, int success, void* userdata) {
        // Takes ownership of the caller's heap QString, so it is deleted once this answer is
        // handled, whether the request succeeded or not.
        std::unique_ptr<QString> what(static_cast<QString*>(userdata));
        if (!success)
            qCWarning(lcRoutes).noquote() << *what << "failed:" << pa_strerror(pa_context_errno(context));
    };
}

PulseRouteMapping::SourcePort portFromInfo(const pa_source_port_info& port, const QString& activePort)
{
    using PulseRouteMapping::JackState;
    // Any availability other than yes or no becomes Unknown, which sourcePort treats as empty for
    // a jack unless it is the active port.
    const JackState state = port.available == PA_PORT_AVAILABLE_YES  ? JackState::Plugged
                            : port.available == PA_PORT_AVAILABLE_NO ? JackState::Empty
                                                                      : JackState::Unknown;
    // A port typed as headset counts as a jack even without "headset" or "mic" in its name.
    return PulseRouteMapping::sourcePort(QString::fromUtf8(port.name), QString::fromUtf8(port.description),
                                         port.type == PA_DEVICE_PORT_TYPE_HEADSET, state, activePort);
}

PulseRouteMapping::Source sourceFromInfo(const pa_source_info& info)
{
    PulseRouteMapping::Source source;
    source.index = info.index;
    source.name = QString::fromUtf8(info.name);
    source.description = QString::fromUtf8(info.description);
    // A source without a card reports PA_INVALID_INDEX; the mapping uses this to tell virtual and
    // wired sources from a card's own source.
    source.onSoundCard = info.card != PA_INVALID_INDEX;
    // Sink monitors are flagged so inputsFromSources leaves them out.
    source.monitor = info.monitor_of_sink != PA_INVALID_INDEX;
    // Only the properties the mapping rules read are copied; a missing key is simply absent from
    // the map.
    for (const char* key : {"device.bus", "device.api", "bluetooth.protocol", "api.bluez5.profile"}) {
        if (const char* value = pa_proplist_gets(info.proplist, key))
            source.properties.insert(QString::fromUtf8(key), QString::fromUtf8(value));
    }
    // active_port can be null for a source without ports, and activePort then stays empty.
    if (info.active_port)
        source.activePort = QString::fromUtf8(info.active_port->name);
    for (uint32_t i = 0; i < info.n_ports; ++i) {
        const pa_source_port_info& port = *info.ports[i];
        // activePort is read before the ports are converted because a jack's availability depends
        // on whether it is the active port.
        source.ports.append(portFromInfo(port, source.activePort));
    }
    return source;
}

// The input that records when sourceName is used, with that source's active port taken from the
// list; nullptr when no source has that name or it offers no input.
const PulseRouteMapping::Input* routeInput(const QList<PulseRouteMapping::Source>& sources,
                                           const QList<PulseRouteMapping::Input>& inputs, const QString& sourceName)
{
    for (const auto& source : sources) {
        if (source.name == sourceName)
            return PulseRouteMapping::inputOfSource(inputs, source.name, source.activePort);
    }
    return nullptr;
}

// An empty string stands for no input, so publish can compare the routes before and after as plain
// strings.
QString routeUid(const QList<PulseRouteMapping::Source>& sources, const QList<PulseRouteMapping::Input>& inputs,
                 const QString& sourceName)
{
    const auto* input = routeInput(sources, inputs, sourceName);
    return input ? input->port.UID : QString();
}

}  // namespace

// This process's capture streams are recognised by pid plus the audio session's client name, while
// pulse_ is a separate connection under its own name.
PulseAudioRouteSession::PulseAudioRouteSession()
    : ownProcessId_(QString::number(QCoreApplication::applicationPid())),
      captureClientName_(AudioSession::sharedInstance().pulse().clientName()),
      pulse_(QStringLiteral("Sonarium routes"))
{
    // The hook runs on the PulseAudio thread when the connection becomes ready.
    pulse_.setReadyHook([this] { startTracking(); });
    watch_.setInterval(kWatchIntervalMs);
    watch_.callOnTimeout([this] { watchConnection(); });
    // The timer runs before the first attempt so that a failed or dropped connection is noticed
    // and retried.
    watch_.start();
    connectAsync();
}

PulseAudioRouteSession::~PulseAudioRouteSession()
{
    // Stopping the timer first keeps watchConnection from reconnecting during teardown.
    watch_.stop();
    // No callback of ours runs once the context is gone.
    pulse_.disconnect();
}

// Works on a copy taken under the mutex, so it can be called from any thread while the PulseAudio
// thread publishes.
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
    // Empty when the route names no known source, for example after the server went away and an
    // empty snapshot was published.
    if (const auto* input = routeInput(current.sources, current.inputs, current.routeSourceName))
        return {input->port};
    return {};
}

bool PulseAudioRouteSession::setPreferredInput(const AudioSessionPortDescription& port, QString* error)
{
    // One copy serves the whole call, so the input, its source and the stream list agree even if a
    // refresh publishes meanwhile.
    const Snapshot current = snapshot();
    const auto input = std::find_if(current.inputs.begin(), current.inputs.end(),
                                    [&](const auto& candidate) { return candidate.port.UID == port.UID; });
    // Matching is by UID only, so a description taken from an older list still works while its UID
    // remains.
    if (input == current.inputs.end()) {
        setError(error, QStringLiteral("The input \"%1\" is not available").arg(port.portName));
        return false;
    }
    if (!pulse_.isConnected()) {
        setError(error, QStringLiteral("No audio server answers"));
        return false;
    }
    // The audio session learns the source first, so streams it opens later start on it.
    AudioSession::sharedInstance().setPreferredInput(input->sourceName);
    {
        // Stored before any request is sent so currentRouteInputs reflects the choice at once, and
        // the next refresh keeps this source as the route while it still offers an input.
        QMutexLocker lock(&mutex_);
        preferredSourceName_ = input->sourceName;
        snapshot_.routeSourceName = input->sourceName;
    }

    const QByteArray sourceName = input->sourceName.toUtf8();
    // Requests on the context need the loop's lock; none of the answers is awaited.
    PulseMainLoop::Lock lock(pulse_);
    pa_context* context = pulse_.context();
    const auto source = std::find_if(current.sources.begin(), current.sources.end(),
                                     [&](const auto& s) { return s.name == input->sourceName; });
    // A switch is sent only when the input is carried by a named port that differs from the
    // source's current one, e.g. a headset-jack input on a source whose active port is the
    // built-in microphone.
    if (!input->sourcePort.isEmpty() && source != current.sources.end() && source->activePort != input->sourcePort)
        switchPortLocked(input->sourceName, input->sourcePort);
    // Only streams seen at the last refresh are moved; streams opened later start on the source
    // the audio session was just given.
    for (quint32 stream : current.captureStreams) {
        const QString what = QStringLiteral("Moving record stream %1 to %2").arg(stream).arg(input->sourceName);
        // Each request carries its own heap description, which the logging callback frees.
        sendLoggingFailure(context,
                           pa_context_move_source_output_by_name(context, stream, sourceName.constData(), loggingFailure(),
                                                                 new QString(what)),
                           what);
    }
    return true;
}

// Switches the matching input's source to the port behind the data source; unlike
// setPreferredInput it records no preference and moves no streams.
bool PulseAudioRouteSession::setPreferredDataSource(const AudioSessionPortDescription& port,
                                                    const AudioSessionDataSourceDescription& dataSource,
                                                    QString* error)
{
    const Snapshot current = snapshot();
    for (const auto& input : current.inputs) {
        // dataSourcePorts is empty for inputs with fewer than two usable ports, so such inputs
        // never match.
        if (input.port.UID != port.UID || !input.dataSourcePorts.contains(dataSource.dataSourceID))
            continue;
        if (!pulse_.isConnected()) {
            setError(error, QStringLiteral("No audio server answers"));
            return false;
        }
        PulseMainLoop::Lock lock(pulse_);
        switchPortLocked(input.sourceName, input.dataSourcePorts.value(dataSource.dataSourceID));
        return true;
    }
    setError(error, QStringLiteral("The data source \"%1\" of \"%2\" is not available")
                        .arg(dataSource.dataSourceName, port.portName));
    return false;
}

// Caller holds the loop's lock; the UTF-8 temporaries live until the call returns.
void PulseAudioRouteSession::switchPortLocked(const QString& sourceName, const QString& portName)
{
    pa_context* context = pulse_.context();
    const QString what = QStringLiteral("Switching %1 to its port %2").arg(sourceName, portName);
    sendLoggingFailure(context,
                       pa_context_set_source_port_by_name(context, sourceName.toUtf8().constData(),
                                                          portName.toUtf8().constData(), loggingFailure(),
                                                          new QString(what)),
                       what);
}

// A copy, so readers never hold the mutex while they use the lists.
PulseAudioRouteSession::Snapshot PulseAudioRouteSession::snapshot() const
{
    QMutexLocker lock(&mutex_);
    return snapshot_;
}

// --- main thread --------------------------------------------------------------------------

void PulseAudioRouteSession::connectAsync()
{
    // A false result is reported like an unreachable server; the watch tries again on its next
    // tick.
    if (pulse_.connectAsync())
        return;
    noteServerUnreachable(QStringLiteral("No audio server answers (%1); no audio input is available until one does")
                              .arg(pulse_.lastError()));
}

void PulseAudioRouteSession::noteServerUnreachable(const QString& message)
{
    // Only the first failure in a run is logged, so the once-a-second retries do not flood the
    // log.
    if (!serverUnreachable_)
        qCWarning(lcRoutes).noquote() << message;
    serverUnreachable_ = true;
    // An empty snapshot removes every input; if no list has arrived yet, it becomes the starting
    // state and the first real list is announced as NewDeviceAvailable.
    publish({});
}

void PulseAudioRouteSession::watchConnection()
{
    switch (pulse_.connectionState()) {
    case PulseMainLoop::ConnectionState::Ready:
        // std::exchange clears the flag and returns its old value, so recovery is logged once.
        if (std::exchange(serverUnreachable_, false))
            qCInfo(lcRoutes) << "Audio server answers again; audio inputs are tracked again";
        return;
    case PulseMainLoop::ConnectionState::Connecting:
        return;
    case PulseMainLoop::ConnectionState::Down:
        break;
    }
    // connectionLost only chooses between the messages for a dropped connection and a failed
    // attempt.
    noteServerUnreachable(pulse_.connectionLost()
                              ? QStringLiteral("The audio server went away; no audio input is available until it answers again")
                              : QStringLiteral("No audio server answers (%1); no audio input is available until one does")
                                    .arg(pulse_.lastError()));
    // A new attempt happens only when Down; while Connecting the tick returns early, so attempts
    // do not pile up.
    connectAsync();
}

// --- PulseAudio thread --------------------------------------------------------------------

void PulseAudioRouteSession::startTracking()
{
    pa_context* context = pulse_.context();
    // The callback is installed before subscribing so that no event is missed.
    pa_context_set_subscribe_callback(context, &PulseAudioRouteSession::onSubscriptionEvent, this);
    const auto mask = pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SOURCE | PA_SUBSCRIPTION_MASK_SOURCE_OUTPUT
                                             | PA_SUBSCRIPTION_MASK_SERVER);
    // The subscribe answer is not awaited; the handle is dropped at once.
    if (pa_operation* op = pa_context_subscribe(context, mask, nullptr, nullptr))
        pa_operation_unref(op);
    // The flag may still be set from a round on a lost connection whose replies will not come, and
    // clearing it lets events start refreshes again.
    refreshing_ = false;
    refresh();
}

void PulseAudioRouteSession::onSubscriptionEvent(pa_context*, pa_subscription_event_type_t, uint32_t, void* self)
{
    auto* session = static_cast<PulseAudioRouteSession*>(self);
    // Events during a round are folded into one follow-up refresh rather than overlapping rounds
    // that would share building_.
    if (session->refreshing_)
        session->refreshAgain_ = true;
    else
        session->refresh();
}

void PulseAudioRouteSession::refresh()
{
    refreshing_ = true;
    refreshAgain_ = false;
    // Each round starts from empty lists and fills them as replies arrive.
    building_ = {};
    defaultSourceName_.clear();
    captureStreamSources_.clear();
    pa_context* context = pulse_.context();
    // Three replies are expected: one from server info and one end-of-list call from each of the
    // two lists.
    pendingReplies_ = 3;
    for (pa_operation* op : {pa_context_get_server_info(context, &PulseAudioRouteSession::onServerInfo, this),
                             pa_context_get_source_info_list(context, &PulseAudioRouteSession::onSourceInfo, this),
                             pa_context_get_source_output_info_list(
                                 context, &PulseAudioRouteSession::onSourceOutputInfo, this)}) {
        // A request that cannot be sent means the connection is failing; the watch handles that.
        if (op)
            pa_operation_unref(op);
    }
}

void PulseAudioRouteSession::onServerInfo(pa_context*, const pa_server_info* info, void* self)
{
    auto* session = static_cast<PulseAudioRouteSession*>(self);
    // default_source_name can be null; the name then stays empty.
    if (info && info->default_source_name)
        session->defaultSourceName_ = QString::fromUtf8(info->default_source_name);
    session->replyArrived();
}

void PulseAudioRouteSession::onSourceInfo(pa_context*, const pa_source_info* info, int eol, void* self)
{
    auto* session = static_cast<PulseAudioRouteSession*>(self);
    // Entries arrive one per call; a nonzero eol ends the list, including on error, and counts as
    // its reply.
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
        const char* client = pa_proplist_gets(info->proplist, PA_PROP_APPLICATION_NAME);
        // A stream counts only when both pid and application name match, so streams of this
        // process under another client name are left out.
        if (pid && client && session->ownProcessId_ == QLatin1String(pid)
            && session->captureClientName_ == QString::fromUtf8(client)) {
            session->building_.captureStreams.append(info->index);
            // Kept in the same order as captureStreams so the first stream's source can decide the
            // route.
            session->captureStreamSources_.append(info->source);
        }
        return;
    }
    session->replyArrived();
}

void PulseAudioRouteSession::replyArrived()
{
    // Only the last of the three replies builds the snapshot.
    if (--pendingReplies_ > 0)
        return;
    Snapshot next = std::move(building_);
    next.inputs = PulseRouteMapping::inputsFromSources(next.sources);
    QString preferred;
    {
        QMutexLocker lock(&mutex_);
        preferred = preferredSourceName_;
    }
    const auto exists = [&](const QString& name) { return routeInput(next.sources, next.inputs, name) != nullptr; };
    // The preferred source is used while it still offers an input; otherwise the server's default.
    // Example: preferred "A" with no input left and default "B" gives route "B".
    next.routeSourceName = exists(preferred) ? preferred : defaultSourceName_;
    // The source of this process's first capture stream then overrides both, since capture is
    // recording there.
    for (const auto& source : next.sources) {
        if (!captureStreamSources_.isEmpty() && source.index == captureStreamSources_.first())
            next.routeSourceName = source.name;
    }
    publish(std::move(next));
    // Counted after publishing, so hasReadInputs turns true only once the list can be read.
    ++listsRead_;
    refreshing_ = false;
    // Wakes any thread blocked waiting on the loop.
    pulse_.signal();
    // A change seen during this round is read in a fresh round now.
    if (refreshAgain_)
        refresh();
}

// Replaces the snapshot and compares old with new under the mutex; the notifications are queued to
// the main thread, so listeners never run with the mutex held.
void PulseAudioRouteSession::publish(Snapshot next)
{
    QMutexLocker lock(&mutex_);
    const Snapshot previous = std::exchange(snapshot_, std::move(next));
    // The first list is the starting state, not a change.
    const bool announce = std::exchange(firstListPublished_, true);
    if (!announce)
        return;
    // The route is compared by input UID, so an active-port move between a built-in microphone and
    // a jack counts as a route change.
    const QString routeBefore = routeUid(previous.sources, previous.inputs, previous.routeSourceName);
    const QString routeAfter = routeUid(snapshot_.sources, snapshot_.inputs, snapshot_.routeSourceName);
    for (const auto reason : PulseRouteMapping::routeChangeReasons(previous.inputs, routeBefore, snapshot_.inputs,
                                                                   routeAfter))
        MainQueue::async([reason, routeBefore] { AudioSession::sharedInstance().postRouteChange(reason, routeBefore); });
}
