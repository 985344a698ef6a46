/*
 * Recognises ports by kind rather than by identifier. A hands-free fake stands for every Bluetooth
 * hands-free port, whatever its name, and any other fake goes by port name. Its connection and
 * selection answers come from the shared DeviceInputsService and the audio route session.
 */
#include "engine/inputs/FakeDeviceInputDescription.h"

#include "engine/inputs/DeviceInputsService.h"
#include "platform/audio/routes/AudioRouteSession.h"

bool FakeDeviceInputDescription::inputDeviceConnected() const
{
    if (isBuiltIn())
        return true;
    if (portType() != AudioSessionPortType::BluetoothHFP)
        return storedConnectionFlag();
    // Reads the list as of the service's last rebuild, not the live session, so a headset just
    // plugged in counts only after updateExternalInputs() has run.
    const auto inputs = DeviceInputsService::sharedService().connectedExternalInputs();
    return std::any_of(inputs.begin(), inputs.end(),
                       [](const auto& input) { return input->portType() == AudioSessionPortType::BluetoothHFP; });
}

void FakeDeviceInputDescription::selectCurrentSource()
{
    const bool handsFree = portType() == AudioSessionPortType::BluetoothHFP;
    const QList<AudioSessionPortDescription> ports = AudioRouteSession::shared()->availableInputs();
    for (const AudioSessionPortDescription& port : ports) {
        // Ports are tried in session order and the first fit wins; when no port fits, the
        // preferred input stays as it was.
        if ((handsFree && port.portType == AudioSessionPortType::BluetoothHFP) || port.portName == portName()) {
            DeviceInputsService::sharedService().setPreferredInput(port);
            return;
        }
    }
}

bool FakeDeviceInputDescription::matches(const DeviceInputDescription* other) const
{
    if (!other)
        return false;
    if (other->portType() == AudioSessionPortType::BluetoothHFP && portType() == AudioSessionPortType::BluetoothHFP)
        return true;
    return other->portName().toLower() == portName().toLower();
}

QString FakeDeviceInputDescription::archiveClassName() const
{
    return QStringLiteral("FakeDeviceInputDescription");
}
