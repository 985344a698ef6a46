#include "platform/audio/AudioSession.h"

#include <QElapsedTimer>

#include "platform/audio/AudioConnectionWarmUp.h"
#include "platform/foundation/SharedInstances.h"

#include <cmath>

#include "platform/audio/AudioLog.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/registry/SharedInstance.h"

namespace {
const QString kGranted = QStringLiteral("granted");
const QString kDenied = QStringLiteral("denied");
}  // namespace

AudioSession& AudioSession::sharedInstance()
{
    return SharedInstance<AudioSession>::get([] { return new AudioSession; });
}

AudioSession::AudioSession()
    : pulse_(QStringLiteral("Sonarium"))
{
    monitor_.setInterval(kMonitorIntervalMs);
    connect(&monitor_, &QTimer::timeout, this, &AudioSession::monitorConnection);
}

AudioSession::~AudioSession() = default;

void AudioSession::setCategory(Category category, int options)
{
    if (category == category_ && options == categoryOptions_)
        return;
    const QString previousRoute = currentRouteDescription();
    category_ = category;
    categoryOptions_ = options;
    // Observers may set the category again; they hear of this change after the caller's set-up.
    MainQueue::async([previousRoute] { sharedInstance().postRouteChange(CategoryChange, previousRoute); });
}

void AudioSession::setPreferredIOBufferDuration(double seconds)
{
    if (!(seconds > 0)) {
        qCWarning(lcAudio) << "Refused a preferred I/O buffer duration of" << seconds << "s";
        return;
    }
    preferredIOBufferDuration_ = seconds;
}

uint32_t AudioSession::preferredSliceFrames() const
{
    return std::max<uint32_t>(1, uint32_t(std::floor(preferredIOBufferDuration_ * kSampleRate)));
}

namespace {
/// Runs from AudioConnectionWarmUp::begin() on; invalid when no warm-up began.
QElapsedTimer& audioWarmUpClock()
{
    static QElapsedTimer clock;
    return clock;
}

/// Logs that no server answers and posts InputUnavailableNotification.
void reportNoServer(const QString& reason)
{
    qCWarning(lcAudio).noquote() << "No audio server answers (" + reason + "): no input is available";
    NotificationCenter::defaultCenter().post(AudioSession::InputUnavailableNotification);
}
}  // namespace

void AudioConnectionWarmUp::begin()
{
    AudioSession& session = AudioSession::sharedInstance();
    if (audioWarmUpClock().isValid() || session.isActive() || session.isServerAvailable())
        return;
    audioWarmUpClock().start();
    SharedInstances::registerReset([] { audioWarmUpClock().invalidate(); });
    if (!session.pulse().connectAsync())
        qCInfo(lcAudio).noquote() << "No audio server to connect to yet:" << session.pulse().lastError();
}

bool AudioSession::setActive(bool active)
{
    active_ = active;
    if (!active)
        return true;
    monitor_.start();
    if (pulse_.isConnected())
        return true;
    if (activatedBefore_) {
        // The server was asked before and did not answer, or went away since: that was
        // reported then. A server that hangs must not hold the main thread here, so this
        // answers at once and the monitor's attempt connects once the server answers; the
        // streams made since are then made anew (MediaServicesWereResetNotification).
        // One reading: an attempt that completed since isConnected() must not be replaced.
        if (!pulse_.isConnectedOrConnecting() && pulse_.connectAsync())
            announceWhenConnected_ = true;
        return false;
    }
    activatedBefore_ = true;
    if (audioWarmUpClock().isValid()) {
        // The launch began connecting ahead. Its attempt goes on without the main thread waiting
        // for it (the splash keeps animating meanwhile): once the server answers, the monitor
        // posts MediaServicesWereResetNotification and the streams made since are made anew; a
        // server that has not answered within the bound is reported as no input.
        if (pulse_.isConnectedOrConnecting() || pulse_.connectAsync()) {
            announceWhenConnected_ = true;
            QTimer::singleShot(kActivationTimeoutMs, this, [this] {
                if (!pulse_.isConnected())
                    reportNoServer(QStringLiteral("no answer within %1 s").arg(kActivationTimeoutMs / 1000));
            });
            return false;
        }
        reportNoServer(pulse_.lastError());
        return false;
    }
    if (connectToServer(kActivationTimeoutMs, false))
        return true;
    reportNoServer(pulse_.lastError());
    return false;
}

bool AudioSession::connectToServer(int timeoutMs, bool announce)
{
    if (!pulse_.connect(timeoutMs))
        return false;
    connectedAnew(announce);
    return true;
}

void AudioSession::connectedAnew(bool announce)
{
    reportedLoss_ = false;
    announceWhenConnected_ = false;
    if (announce) {
        qCInfo(lcAudio) << "An audio server answers: the audio streams are made anew";
        NotificationCenter::defaultCenter().post(MediaServicesWereResetNotification);
    }
}

bool AudioSession::isServerAvailable() const
{
    return pulse_.isConnected();
}

QString AudioSession::currentRouteDescription() const
{
    return QStringLiteral("input: %1").arg(preferredInput_.isEmpty() ? QStringLiteral("default source") : preferredInput_);
}

AudioSession::RecordPermission AudioSession::recordPermission() const
{
    return UserDefaults::standard().stringForKey(RecordPermissionKey) == kDenied ? RecordPermission::Denied
                                                                                 : RecordPermission::Granted;
}

void AudioSession::setRecordPermission(RecordPermission permission)
{
    UserDefaults::standard().setString(permission == RecordPermission::Granted ? kGranted : kDenied, RecordPermissionKey);
}

void AudioSession::requestRecordPermission(std::function<void(bool granted)> answer)
{
    const bool granted = recordPermission() == RecordPermission::Granted;
    MainQueue::async([answer = std::move(answer), granted] { answer(granted); });
}

void AudioSession::postRouteChange(RouteChangeReason reason, const QString& previousRoute)
{
    NotificationCenter::defaultCenter().post(RouteChangeNotification, {},
                                             {{RouteChangeReasonKey, int(reason)}, {RouteChangePreviousRouteKey, previousRoute}});
}

void AudioSession::monitorConnection()
{
    const int interruption = pulse_.takeInterruptionRequest();
    if (interruption >= 0) {
        NotificationCenter::defaultCenter().post(InterruptionNotification, {},
                                                 {{InterruptionTypeKey, interruption ? InterruptionBegan : InterruptionEnded}});
    }
    if (pulse_.isConnected()) {
        if (announceWhenConnected_)
            connectedAnew(true);
        return;
    }
    if (pulse_.connectionLost() && !reportedLoss_) {
        qCWarning(lcAudio) << "The audio server went away; waiting for it to answer again";
        reportedLoss_ = true;
        NotificationCenter::defaultCenter().post(InputUnavailableNotification);
    }
    // Reconnection never waits on the main thread: an attempt runs until the server answers
    // (a hung server answers late), and a failed one is followed by a new one on the next look.
    if (active_ && !pulse_.isConnectedOrConnecting() && pulse_.connectAsync())
        announceWhenConnected_ = true;
}
