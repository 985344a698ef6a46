/*
 * Turns plain copies of PulseAudio sources into audio-session inputs and compares lists of inputs.
 * sourcePort classifies each port as built-in or jack and as usable or not. inputsFromSources
 * skips monitors and sources without usable ports and types each source from its properties. It
 * splits a card's source into a built-in input plus one headset input per jack, and makeInput
 * attaches the carrying port and data sources. inputOfSource and routeChangeReasons then work on
 * those lists, with UIDs as identity.
 */
#include "platform/audio/routes/PulseRouteMapping.h"

#include <QSet>

namespace PulseRouteMapping {
namespace {

QString bluetoothPortType(const Source& source)
{
    // PulseAudio names the profile "bluetooth.protocol", PipeWire "api.bluez5.profile".
    const QString profile = source.properties.value(QStringLiteral("bluetooth.protocol"),
                                                    source.properties.value(QStringLiteral("api.bluez5.profile")))
                                .toLower();
    // An A2DP profile wins over the LE checks; an empty or unrecognised profile falls back to
    // hands-free.
    if (profile.contains(QLatin1String("a2dp")))
        return AudioSessionPortType::BluetoothA2DP;
    if (profile.startsWith(QLatin1String("bap")) || profile.contains(QLatin1String("le-audio"))
        || profile.contains(QLatin1String("le_audio")))
        return AudioSessionPortType::BluetoothLE;
    return AudioSessionPortType::BluetoothHFP;
}

bool isBluetooth(const Source& source)
{
    // Either property is enough; a device.api starting with "bluez" covers sources that name no
    // bus.
    return source.properties.value(QStringLiteral("device.bus")) == QLatin1String("bluetooth")
        || source.properties.value(QStringLiteral("device.api")).startsWith(QLatin1String("bluez"));
}

QString wholeSourcePortType(const Source& source)
{
    if (isBluetooth(source))
        return bluetoothPortType(source);
    const QString bus = source.properties.value(QStringLiteral("device.bus"));
    if (bus == QLatin1String("usb"))
        return AudioSessionPortType::USBAudio;
    // Off a card, a named bus means a wired device and no bus means a virtual source.
    if (!source.onSoundCard)
        return bus.isEmpty() ? AudioSessionPortType::Virtual : AudioSessionPortType::HeadsetMic;
    return AudioSessionPortType::BuiltInMic;
}

// The port an input records through: the active one when it belongs to the input, else the
// first.
QString carryingPort(const QList<SourcePort>& ports, const QString& activePort)
{
    // When the active port was filtered out or belongs to another input, the first port carries
    // the input; with no ports the result is empty.
    for (const SourcePort& port : ports)
        if (port.name == activePort)
            return activePort;
    return ports.isEmpty() ? QString() : ports.first().name;
}

Input makeInput(const Source& source, const QString& uid, const QString& name, const QString& type,
                const QList<SourcePort>& ports)
{
    Input input;
    input.port.UID = uid;
    input.port.portName = name;
    input.port.portType = type;
    input.sourceName = source.name;
    input.sourcePort = carryingPort(ports, source.activePort);
    // A single port is no choice, so it is not offered as a data source.
    if (ports.size() >= 2) {
        for (const SourcePort& port : ports) {
            // The ID comes from the port name alone, so a data source keeps its ID across
            // refreshes and restarts.
            const qint64 id = dataSourceID(port.name);
            input.port.dataSources.append({id, port.description, std::nullopt});
            input.dataSourcePorts.insert(id, port.name);
            // The selection is set only when the active port is among these ports.
            if (port.name == source.activePort)
                input.port.selectedDataSourceID = id;
        }
    }
    return input;
}

}  // namespace

SourcePort sourcePort(const QString& name, const QString& description, bool headsetType, JackState state,
                      const QString& activePort)
{
    SourcePort port;
    port.name = name;
    port.description = description;
    // A name containing "internal" is built-in and is a jack only when the server types it as a
    // headset.
    const bool builtIn = name.contains(QLatin1String("internal"));
    port.jack = headsetType || (!builtIn && (name.contains(QLatin1String("headset")) || name.contains(QLatin1String("mic"))));
    // Example: an unknown-state "headset-mic" port that is not active is unavailable, the same
    // port while active stays usable, and a built-in port is unavailable only when Empty.
    port.unavailable = state == JackState::Empty || (port.jack && state == JackState::Unknown && name != activePort);
    return port;
}

QList<Input> inputsFromSources(const QList<Source>& sources)
{
    QList<Input> inputs;
    for (const Source& source : sources) {
        if (source.monitor)
            continue;
        QList<SourcePort> usable;
        for (const SourcePort& port : source.ports)
            if (!port.unavailable)
                usable.append(port);
        // A source with ports but none usable is dropped; a source without ports is still an
        // input.
        if (!source.ports.isEmpty() && usable.isEmpty())
            continue;

        const QString type = wholeSourcePortType(source);
        // Only a card's built-in source is split into microphone and jack inputs.
        if (type != AudioSessionPortType::BuiltInMic) {
            inputs.append(makeInput(source, source.name, source.description, type, usable));
            continue;
        }
        QList<SourcePort> microphones;
        QList<SourcePort> jacks;
        for (const SourcePort& port : usable)
            (port.jack ? jacks : microphones).append(port);
        // A card source whose usable ports are all jacks yields jack inputs only.
        if (source.ports.isEmpty() || !microphones.isEmpty())
            inputs.append(makeInput(source, source.name, source.description, type, microphones));
        for (const SourcePort& jack : jacks) {
            // '#' never occurs in a source name, so the identifier stays unambiguous.
            inputs.append(makeInput(source, source.name + QLatin1Char('#') + jack.name, jack.description,
                                    AudioSessionPortType::HeadsetMic, {jack}));
        }
    }
    return inputs;
}

const Input* inputOfSource(const QList<Input>& inputs, const QString& sourceName, const QString& activePort)
{
    const Input* first = nullptr;
    for (const Input& input : inputs) {
        if (input.sourceName != sourceName)
            continue;
        // An empty activePort never matches, so the source's first input is returned.
        if (!activePort.isEmpty() && input.sourcePort == activePort)
            return &input;
        if (!first)
            first = &input;
    }
    return first;
}

QList<AudioSession::RouteChangeReason> routeChangeReasons(const QList<Input>& before, const QString& routeBefore, const QList<Input>& after,
                               const QString& routeAfter)
{
    const auto uids = [](const QList<Input>& inputs) {
        QSet<QString> set;
        for (const Input& input : inputs)
            set.insert(input.port.UID);
        return set;
    };
    const QSet<QString> uidsBefore = uids(before);
    const QSet<QString> uidsAfter = uids(after);
    QList<AudioSession::RouteChangeReason> reasons;
    // UID set differences: losing one input and gaining another posts both reasons,
    // OldDeviceUnavailable first.
    if (!(uidsBefore - uidsAfter).isEmpty())
        reasons.append(AudioSession::OldDeviceUnavailable);
    if (!(uidsAfter - uidsBefore).isEmpty())
        reasons.append(AudioSession::NewDeviceAvailable);
    if (!reasons.isEmpty())
        return reasons;
    const auto ports = [](const QList<Input>& inputs) {
        QList<AudioSessionPortDescription> list;
        for (const Input& input : inputs)
            list.append(input.port);
        return list;
    };
    // Reached only with equal UID sets; any differing field or order of the descriptions, or a
    // different route UID, is a configuration change.
    if (ports(before) != ports(after) || routeBefore != routeAfter)
        reasons.append(AudioSession::RouteConfigurationChange);
    return reasons;
}

qint64 dataSourceID(const QString& sourcePortName)
{
    // 32-bit FNV-1a over the UTF-8 name: stable across runs, unlike qHash.
    quint32 hash = 2166136261u;
    for (const char byte : sourcePortName.toUtf8()) {
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    // The hash fits in 32 bits, so the ID is never negative.
    return qint64(hash);
}

}  // namespace PulseRouteMapping
