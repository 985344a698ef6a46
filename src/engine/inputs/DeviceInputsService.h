#pragma once
#include <QList>
#include <QString>

#include <functional>
#include <memory>

#include "engine/inputs/DeviceInputDescription.h"
#include "platform/audio/routes/AudioSessionPortDescription.h"
#include "platform/foundation/NotificationCenter.h"

/// Knows which audio input the application uses and which external inputs are plugged in, and
/// answers the input lists the microphone-profile feature needs.
///
/// It watches the audio session's route changes. On each, on the main thread and in order, it
/// rebuilds connectedExternalInputs() and then acts on the reason: a new device announces the
/// external input that just came (the last of them) with NewExternalInputNotification; when the
/// input in use vanishes (the route before the change names it), capture stops asking for it
/// and falls back to the default microphone profile (InputProfileSelection,
/// "on_route_disconnect") with an information message; any other vanished input changes
/// nothing. A category change prefers the current input again when the route moved away from it.
///
/// Threads: main thread only, except sharedService(), which any thread may call first.
class DeviceInputsService {
public:
    /// Posted on the main queue; user info ExternalInputKey -> the
    /// std::shared_ptr<DeviceInputDescription> of the external input.
    static inline const QString NewExternalInputNotification = QStringLiteral("DeviceInputsService.NewExternalInput");
    static inline const QString ExternalInputKey = QStringLiteral("externalInput");

    static DeviceInputsService& sharedService();

    /// Start-up hooks, to be set before the service is first used. The switch of the
    /// microphone-profile feature (answers true when unset): the service watches routes and
    /// announces external inputs only while it is on. The presenter shows a short information
    /// message (the progress overlay's); unset, the message is only logged.
    static void setFeatureSwitch(std::function<bool()> micProfilesLogicEnabled);
    static void setInformationPresenter(std::function<void(const QString&)> presenter);

    ~DeviceInputsService();
    DeviceInputsService(const DeviceInputsService&) = delete;
    DeviceInputsService& operator=(const DeviceInputsService&) = delete;

    /// The input last made the preferred input through setPreferredInput().
    std::shared_ptr<DeviceInputDescription> currentDevice() const { return currentDevice_; }
    void setCurrentDevice(std::shared_ptr<DeviceInputDescription> device) { currentDevice_ = std::move(device); }

    /// The available inputs of external types (Bluetooth LE and hands-free, headset, USB), in
    /// the session's order, as of the last rebuild.
    QList<std::shared_ptr<DeviceInputDescription>> connectedExternalInputs() const { return connectedExternalInputs_; }
    void setConnectedExternalInputs(QList<std::shared_ptr<DeviceInputDescription>> inputs)
    {
        connectedExternalInputs_ = std::move(inputs);
    }

    /// Asks the audio session to record from `port`. On success currentDevice() becomes a
    /// description of it; on failure the reason is logged and nothing changes.
    void setPreferredInput(const AudioSessionPortDescription& port);

    /// Rebuilds connectedExternalInputs() from the session's available inputs.
    void updateExternalInputs();

    /// When the feature is on and an external input is connected, schedules
    /// NewExternalInputNotification with the last one on the main queue and answers true. Does
    /// not rebuild the list first.
    bool checkCurrentInputsForExternalMic();

    /// One description per available built-in microphone port, in session order.
    QList<std::shared_ptr<DeviceInputDescription>> builtInInputs() const;
    /// The first built-in port that has a bottom data source, else the first built-in port
    /// (described with its preferred, else selected, data source); nullptr when none.
    std::shared_ptr<DeviceInputDescription> defaultBuiltInInput() const;
    /// The inputs a new profile can be made for: headset and USB ports, and Bluetooth ports
    /// that are not AirPods, one description per data source (or one without).
    QList<std::shared_ptr<DeviceInputDescription>> selectableInputs() const;

    /// Whether the session offers `input` now (a port that `input` matches).
    bool isAvailable(const DeviceInputDescription& input) const;

    /// Handles one route-change notification of the audio session.
    void audioRouteDidChange(const Notification& notification);

private:
    DeviceInputsService();

    void announceNewExternalInput(const QList<std::shared_ptr<DeviceInputDescription>>& before);
    void handleDeviceUnavailable(const QString& previousRoute);
    bool inputInUseWent(const QString& previousRoute) const;
    void handleCategoryChange();

    std::shared_ptr<DeviceInputDescription> currentDevice_;
    QList<std::shared_ptr<DeviceInputDescription>> connectedExternalInputs_;
    NotificationCenter::Token routeObservation_ = 0;
};
