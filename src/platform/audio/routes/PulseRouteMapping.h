#pragma once
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include "platform/audio/AudioSession.h"
#include "platform/audio/routes/AudioSessionPortDescription.h"

// How PulseAudio sources become audio-session inputs. Pure functions over plain copies of what
// the server reports, so the rules can be tested without a server. Any thread.
//
// Rules, first match wins:
// - A monitor of any sink (a sound card's, a virtual or a dummy one) is what the machine plays,
//   not an input: left out. (Capture can still be pointed at one by name.)
// - Bluetooth sources take their type from the Bluetooth profile (A2DP, LE audio, else
//   hands-free).
// - "device.bus" "usb": USB audio.
// - A source on no sound card comes from a device only when the server names the bus the
//   device is on ("device.bus", say FireWire): a wired input. Without one it is a virtual
//   source (a null, remapped or echo-cancelled source, another program's output): type
//   Virtual, an input to record from but never a plugged-in microphone.
// - A sound card's source is the built-in microphone; its jack ports (a headset jack or a
//   separate microphone jack) become separate wired-microphone inputs, present while the jack
//   reports something plugged in (a jack whose state is unknown counts as empty unless it is
//   the source's active port).
// - Where a source offers two or more usable built-in ports, they are the input's data sources
//   (the server does not say where on the machine they sit).
namespace PulseRouteMapping {

struct SourcePort {
    QString name;
    QString description;
    bool jack = false;         // a jack for a microphone or headset, not a built-in microphone
    bool unavailable = false;  // the jack reports nothing plugged in
};

struct Source {
    quint32 index = 0;
    QString name;
    QString description;
    bool onSoundCard = false;
    bool monitor = false;
    /// The few properties the rules read ("device.bus", "device.api", "bluetooth.protocol",
    /// "api.bluez5.profile").
    QMap<QString, QString> properties;
    QList<SourcePort> ports;
    QString activePort;
};

/// One input and how to reach it on the server.
struct Input {
    AudioSessionPortDescription port;
    QString sourceName;
    /// The source port that carries this input; empty when the source has no ports.
    QString sourcePort;
    /// The source port behind each data source.
    QHash<qint64, QString> dataSourcePorts;
};

enum class JackState { Plugged, Empty, Unknown };

/// A source port as the rules see it. Every microphone port but the built-in one ("internal" in
/// its name) is a jack: a headset jack (`headsetType` or "headset" in the name), a microphone
/// jack, a front or rear panel jack. A jack is unavailable when it reports nothing plugged in,
/// or cannot tell and is not `activePort`; a built-in microphone has no jack and is always there.
SourcePort sourcePort(const QString& name, const QString& description, bool headsetType, JackState state,
                      const QString& activePort);

/// The inputs of `sources`, in the order given.
QList<Input> inputsFromSources(const QList<Source>& sources);

/// The input that records when `sourceName` is used: the one carried by the source's active
/// port, else the source's first input; nullptr when the source offers none.
const Input* inputOfSource(const QList<Input>& inputs, const QString& sourceName, const QString& activePort);

/// The route-change reasons that lead from one list of inputs to the next, in posting order:
/// OldDeviceUnavailable when an input went away, NewDeviceAvailable when one came, else
/// RouteConfigurationChange when anything else about the inputs or the input in use
/// (`routeBefore`, `routeAfter`: its UID) changed; nothing when all is the same.
QList<AudioSession::RouteChangeReason> routeChangeReasons(const QList<Input>& before, const QString& routeBefore, const QList<Input>& after,
                               const QString& routeAfter);

/// The data-source identifier of a source port: a hash of its name, stable across runs.
qint64 dataSourceID(const QString& sourcePortName);

}  // namespace PulseRouteMapping
