#pragma once
#include <QList>
#include <QString>

#include <memory>

#include "platform/audio/routes/AudioSessionPortDescription.h"

/// The input side of the audio session: which inputs exist, which one the route uses, and the
/// preferred input. It announces every change of its inputs with the audio session's
/// AudioSession::RouteChangeNotification, posted on the main thread after its lists are
/// updated.
///
/// Threads: the list readers may be called from any thread and answer a consistent snapshot.
/// The setters never wait for the audio server: they answer whether the request could be sent
/// (the input exists, a server answers) and a refusal by the server is logged when it arrives.
/// Call them from the main thread.
class AudioRouteSession {
public:
    virtual ~AudioRouteSession() = default;

    /// The shared session: the PulseAudio one unless a test installed another. Created on
    /// first use, which must happen on the main thread; later calls from any thread.
    static std::shared_ptr<AudioRouteSession> shared();
    /// Replaces the shared session (tests inject scripted sessions). Main thread.
    static void setShared(std::shared_ptr<AudioRouteSession> session);

    /// Every input that can be used now, in the session's order; empty when there is none.
    virtual QList<AudioSessionPortDescription> availableInputs() const = 0;
    /// The inputs the current route records from (at most one here).
    virtual QList<AudioSessionPortDescription> currentRouteInputs() const = 0;

    /// Makes `port` the input the application records from. On failure answers false and, when
    /// `error` is given, a readable reason.
    virtual bool setPreferredInput(const AudioSessionPortDescription& port, QString* error) = 0;
    /// Narrows `port` to one of its data sources. On failure answers false and a reason.
    virtual bool setPreferredDataSource(const AudioSessionPortDescription& port,
                                        const AudioSessionDataSourceDescription& dataSource,
                                        QString* error) = 0;
};
