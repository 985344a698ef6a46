/*
 * Tracks audio inputs for microphone profiles through one shared service. Route-change
 * notifications, delivered on the main queue, refresh the list of connected external inputs. Then,
 * by reason, the service announces a newly connected input, falls back to the default input when
 * the one in use went away, or prefers the current device again after a category change.
 * currentDevice_ holds the input last preferred successfully and is cleared on fallback. The
 * built-in, selectable and availability queries read the route session's available inputs afresh
 * on each call.
 */
#include "engine/inputs/DeviceInputsService.h"

#include <QMutex>

#include "engine/inputs/InputsLog.h"
#include "engine/services/InputProfileSelection.h"
#include "platform/audio/AudioSession.h"
#include "platform/audio/routes/AudioRouteSession.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/StoredValue.h"
#include "platform/registry/RegisteredAccessor.h"
#include "platform/views/ProcessWide.h"

namespace {

// Guards only the creation and reset of the shared instance, not the service's own members.
QMutex sharedMutex;
std::unique_ptr<DeviceInputsService> sharedInstance;

// Start-up hooks; like the service, they start afresh after every test.
std::function<bool()>& featureSwitch()
{
    static ProcessWide<std::function<bool()>> isOn;
    return isOn.get();
}

std::function<void(const QString&)>& informationPresenter()
{
    static ProcessWide<std::function<void(const QString&)>> presenter;
    return presenter.get();
}

// An unset switch counts as on; a set one is asked on every call, so the answer can change between
// calls.
bool micProfilesLogicEnabled()
{
    return !featureSwitch() || featureSwitch()();
}

bool isExternalType(const QString& type)
{
    return type == AudioSessionPortType::BluetoothLE || type == AudioSessionPortType::HeadsetMic
        || type == AudioSessionPortType::BluetoothHFP || type == AudioSessionPortType::USBAudio;
}

// A new profile can be made for wired inputs and for Bluetooth headsets other than AirPods,
// which have predefined profiles.
bool isSelectable(const AudioSessionPortDescription& port)
{
    // Any Bluetooth type qualifies unless the lower-cased port name contains "airpods"; built-in
    // ports never qualify.
    if (port.portType == AudioSessionPortType::HeadsetMic || port.portType == AudioSessionPortType::USBAudio)
        return true;
    return AudioSessionPortType::isBluetooth(port.portType)
        && !port.portName.toLower().contains(QLatin1String("airpods"));
}

// Keeps the session's order, which matters: callers read the last entry as the input to announce,
// or as the Bluetooth input in use.
QList<std::shared_ptr<DeviceInputDescription>> describePorts(const std::function<bool(const AudioSessionPortDescription&)>& wanted)
{
    QList<std::shared_ptr<DeviceInputDescription>> descriptions;
    for (const AudioSessionPortDescription& port : AudioRouteSession::shared()->availableInputs()) {
        if (wanted(port))
            descriptions.append(DeviceInputDescription::initWithPort(port));
    }
    return descriptions;
}

// The console line of each route-change reason.
QString reasonLine(std::optional<uint> reason)
{
    // An absent reason is looked up as the value 5, while audioRouteDidChange handles it as
    // ReasonUnknown.
    switch (reason.value_or(5)) {
    case AudioSession::ReasonUnknown:
        return QStringLiteral("unknown");
    case AudioSession::NewDeviceAvailable:
        return QStringLiteral("headphone plugged in");
    case AudioSession::OldDeviceUnavailable:
        return QStringLiteral("headphone pulled out");
    case AudioSession::CategoryChange:
        return QStringLiteral("categoryChange");
    case AudioSession::Override:
        return QStringLiteral("override");
    case AudioSession::WakeFromSleep:
        return QStringLiteral("wakeFromSleep");
    case AudioSession::NoSuitableRouteForCategory:
        return QStringLiteral("noSuitableRouteForCategory");
    case AudioSession::RouteConfigurationChange:
        return QStringLiteral("routeConfigurationChange");
    default:
        return QStringLiteral("default");
    }
}

std::optional<uint> reasonOf(const Notification& notification)
{
    const QVariant value = notification.userInfo.value(AudioSession::RouteChangeReasonKey);
    if (!StoredValue::isNumber(value))
        return std::nullopt;
    return value.toUInt();
}

}  // namespace

DeviceInputsService& DeviceInputsService::sharedService()
{
    QMutexLocker lock(&sharedMutex);
    // Created lazily under the lock. Each creation registers one reset hook, which takes the
    // instance out under the lock so that the next call creates a new one.
    if (!sharedInstance) {
        sharedInstance.reset(new DeviceInputsService);
        SharedInstances::registerReset([] {
            // Destroying outside the lock keeps the destructor's observer removal, and anything it
            // triggers, from running while sharedMutex is held.
            std::unique_ptr<DeviceInputsService> dropped;  // destroyed after the lock is released
            QMutexLocker lock(&sharedMutex);
            dropped.swap(sharedInstance);
        });
    }
    // The returned reference is valid only until a reset of the shared instances destroys this
    // object.
    return *sharedInstance;
}

void DeviceInputsService::setFeatureSwitch(std::function<bool()> micProfilesLogicEnabled)
{
    // Both hooks should be set before the first sharedService() call, because the constructor
    // reads the switch once to decide whether route changes are observed at all.
    featureSwitch() = std::move(micProfilesLogicEnabled);
}

void DeviceInputsService::setInformationPresenter(std::function<void(const QString&)> presenter)
{
    informationPresenter() = std::move(presenter);
}

DeviceInputsService::DeviceInputsService()
{
    // With the switch off at construction, no observer is added and routeObservation_ stays empty;
    // turning the switch on later does not add one. The observer calls back through
    // sharedService() rather than capturing this.
    if (!micProfilesLogicEnabled())
        return;
    // The session posts the route changes, so it must be watching from now on. It lives on
    // the main thread.
    if (MainQueue::isMainThread())
        AudioRouteSession::shared();
    else
        MainQueue::async([] { AudioRouteSession::shared(); });
    // Route changes are handled on the main thread whatever thread posts them, so the lists
    // screens read are never replaced under them.
    routeObservation_ = NotificationCenter::defaultCenter().addObserver(
        nullptr, AudioSession::RouteChangeNotification,
        [](const Notification& notification) { DeviceInputsService::sharedService().audioRouteDidChange(notification); },
        NotificationCenter::Delivery::MainQueue);
}

DeviceInputsService::~DeviceInputsService()
{
    if (routeObservation_)
        NotificationCenter::defaultCenter().removeObserver(routeObservation_);
}

void DeviceInputsService::setPreferredInput(const AudioSessionPortDescription& port)
{
    qCInfo(lcInputs).noquote() << "override input to" << port.portName;
    QString error;
    // On failure the current device is left as it was. On success it is rebuilt from `port`,
    // narrowed to its preferred data source, else its selected one.
    if (!AudioRouteSession::shared()->setPreferredInput(port, &error)) {
        qCWarning(lcInputs).noquote() << error;
        return;
    }
    currentDevice_ = DeviceInputDescription::initWithPort(port);
}

void DeviceInputsService::updateExternalInputs()
{
    // Replaces the whole list with new description objects, so entries from an earlier list must
    // be compared by port identifier, not by pointer.
    connectedExternalInputs_ = describePorts([](const auto& port) { return isExternalType(port.portType); });
}

bool DeviceInputsService::checkCurrentInputsForExternalMic()
{
    // Queues the notification for the last external input and returns true; observers run on the
    // main queue only after this call has returned.
    if (!micProfilesLogicEnabled() || connectedExternalInputs_.isEmpty())
        return false;
    const std::shared_ptr<DeviceInputDescription> input = connectedExternalInputs_.last();
    MainQueue::async([input] {
        NotificationCenter::defaultCenter().post(NewExternalInputNotification, {},
                                                 {{ExternalInputKey, QVariant::fromValue(input)}});
    });
    return true;
}

QList<std::shared_ptr<DeviceInputDescription>> DeviceInputsService::builtInInputs() const
{
    return describePorts([](const auto& port) { return port.portType == AudioSessionPortType::BuiltInMic; });
}

std::shared_ptr<DeviceInputDescription> DeviceInputsService::defaultBuiltInInput() const
{
    const AudioSessionPortDescription* first = nullptr;
    const QList<AudioSessionPortDescription> ports = AudioRouteSession::shared()->availableInputs();
    for (const AudioSessionPortDescription& port : ports) {
        if (port.portType != AudioSessionPortType::BuiltInMic)
            continue;
        // A built-in port with a bottom data source wins at once. Otherwise the first built-in
        // port in the list is used, and nullptr is returned when there is none.
        const bool hasBottomSource = std::any_of(port.dataSources.begin(), port.dataSources.end(), [](const auto& s) {
            return s.orientation == AudioSessionOrientation::Bottom;
        });
        if (hasBottomSource)
            return DeviceInputDescription::initWithPort(port);
        if (!first)
            first = &port;
    }
    return first ? DeviceInputDescription::initWithPort(*first) : nullptr;
}

QList<std::shared_ptr<DeviceInputDescription>> DeviceInputsService::selectableInputs() const
{
    QList<std::shared_ptr<DeviceInputDescription>> inputs;
    for (const AudioSessionPortDescription& port : AudioRouteSession::shared()->availableInputs()) {
        if (!isSelectable(port))
            continue;
        // One entry per data source, so a port with two sources gives two inputs; a port with none
        // gives one entry with empty data-source fields.
        if (port.dataSources.isEmpty()) {
            inputs.append(std::make_shared<DeviceInputDescription>(port.UID, port.portName, port.portType));
            continue;
        }
        for (const AudioSessionDataSourceDescription& source : port.dataSources)
            inputs.append(std::make_shared<DeviceInputDescription>(port.UID, port.portName, port.portType,
                                                                   source.dataSourceName, source.dataSourceID,
                                                                   source.orientation));
    }
    return inputs;
}

void DeviceInputsService::audioRouteDidChange(const Notification& notification)
{
    const std::optional<uint> reason = reasonOf(notification);
    // The snapshot must be taken before updateExternalInputs() replaces the list, or
    // announceNewExternalInput() would find nothing new.
    const QList<std::shared_ptr<DeviceInputDescription>> before = connectedExternalInputs_;
    updateExternalInputs();
    // An absent reason is handled as unknown: the list is refreshed and the line is logged,
    // nothing else.
    switch (reason.value_or(AudioSession::ReasonUnknown)) {
    case AudioSession::NewDeviceAvailable:
        qCInfo(lcInputs).noquote() << reasonLine(reason);
        announceNewExternalInput(before);
        // Returns early after logging, so this reason is logged before its handling and the others
        // after theirs.
        return;
    case AudioSession::OldDeviceUnavailable:
        // A missing previous route converts to an empty string, which makes inputInUseWent() fall
        // back to the current device.
        handleDeviceUnavailable(notification.userInfo.value(AudioSession::RouteChangePreviousRouteKey).toString());
        break;
    case AudioSession::CategoryChange:
        handleCategoryChange();
        break;
    default:
        break;
    }
    qCInfo(lcInputs).noquote() << reasonLine(reason);
}

// The input that just came is announced, not the last one listed: an input connected all along
// (a webcam's microphone) would otherwise be offered again for every new one.
void DeviceInputsService::announceNewExternalInput(const QList<std::shared_ptr<DeviceInputDescription>>& before)
{
    if (!micProfilesLogicEnabled())
        return;
    // Walks from the end, so of several unknown inputs only the last listed is announced; when
    // every input was already known, nothing is posted.
    for (auto it = connectedExternalInputs_.rbegin(); it != connectedExternalInputs_.rend(); ++it) {
        const bool known = std::any_of(before.begin(), before.end(),
                                       [&](const auto& input) { return input->portId() == (*it)->portId(); });
        if (known)
            continue;
        const std::shared_ptr<DeviceInputDescription> input = *it;
        MainQueue::async([input] {
            NotificationCenter::defaultCenter().post(NewExternalInputNotification, {},
                                                     {{ExternalInputKey, QVariant::fromValue(input)}});
        });
        return;
    }
}

bool DeviceInputsService::isAvailable(const DeviceInputDescription& input) const
{
    const QList<AudioSessionPortDescription> ports = AudioRouteSession::shared()->availableInputs();
    return std::any_of(ports.begin(), ports.end(), [&](const AudioSessionPortDescription& port) {
        // The descriptions built from ports are plain ones, so under the base matches() only the
        // port identifier can make them match.
        return input.matches(DeviceInputDescription::initWithPort(port).get());
    });
}

// The input in use before the change is the route the session names with it, else the input
// last preferred. Unknown, nothing counts as gone.
bool DeviceInputsService::inputInUseWent(const QString& previousRoute) const
{
    // With no previous route and no current device there is nothing to test, and the answer is
    // false.
    const QString inUse = !previousRoute.isEmpty() ? previousRoute : currentDevice_ ? currentDevice_->portId() : QString();
    if (inUse.isEmpty())
        return false;
    const QList<AudioSessionPortDescription> ports = AudioRouteSession::shared()->availableInputs();
    return std::none_of(ports.begin(), ports.end(), [&](const auto& port) { return port.UID == inUse; });
}

void DeviceInputsService::handleDeviceUnavailable(const QString& previousRoute)
{
    // Another program's virtual source closing or a headset that is not used changing its
    // profile leaves the measurement as it is.
    if (!inputInUseWent(previousRoute))
        return;
    // New capture streams must not keep asking for the input that went: they open on the
    // default source until a profile prefers another input.
    qCInfo(lcInputs).noquote() << "the input in use went away; capture falls back to the default input";
    AudioSession::sharedInstance().setPreferredInput(QString());
    // The current device is cleared too, so a later route change cannot test or prefer again the
    // input that went away.
    currentDevice_.reset();
    InputProfileSelection* profiles = RegisteredAccessor<InputProfileSelection>::get();
    // Without a registered profile selection, or when it enables no profile, the fallback stands
    // and no message is shown.
    if (!profiles || !profiles->enableDefaultConnectedProfile(QStringLiteral("on_route_disconnect")))
        return;
    const QString message = Localization::localizedString(QStringLiteral("mic_profile.default_enabled"));
    // The message goes to the presenter when one is set, else only to the log.
    if (informationPresenter())
        informationPresenter()(message);
    else
        qCInfo(lcInputs).noquote() << message;
}

void DeviceInputsService::handleCategoryChange()
{
    const InputProfileSelection* profiles = RegisteredAccessor<InputProfileSelection>::get();
    // Nothing is preferred again while profiles are ignored or while no current device is
    // recorded.
    if ((profiles && profiles->ignoreProfiles()) || !currentDevice_)
        return;
    const QList<AudioSessionPortDescription> route = AudioRouteSession::shared()->currentRouteInputs();
    // Only the first input of the current route is compared; an empty route changes nothing.
    if (route.isEmpty())
        return;
    // The port name is compared with the display name: a built-in input with a data source,
    // whose display name is composed, never matches and is simply preferred again.
    const AudioSessionPortDescription& firstInput = route.first();
    // Any difference in name or type makes the current device select its data source again through
    // the service.
    if (firstInput.portName != currentDevice_->displayName() || firstInput.portType != currentDevice_->portType())
        currentDevice_->selectCurrentSource();
}
