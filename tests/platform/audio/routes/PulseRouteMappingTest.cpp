/*
 * Tests how PulseRouteMapping turns PulseAudio and PipeWire source descriptions into session
 * inputs. It checks the port type chosen from bus, Bluetooth profile and card properties. It
 * checks which ports count as jacks and when they are unavailable, and how a sound card's ports
 * split into one built-in input with data sources plus separate wired inputs. It also checks which
 * route-change reasons a before and after pair of input lists yields. The builder helpers derive
 * each source's description from its name, so the tests can check that an input's portName comes
 * from the description and its UID from the name.
 */
#include <gtest/gtest.h>

#include "platform/audio/routes/PulseRouteMapping.h"

namespace {

using PulseRouteMapping::Input;
using PulseRouteMapping::Source;
using PulseRouteMapping::SourcePort;

// Builds a Source whose description is its name plus " description". Properties and ports are
// moved in, and activePort defaults to empty, which means no port is active.
Source source(const QString& name, bool onSoundCard, QMap<QString, QString> properties = {},
              QList<SourcePort> ports = {}, const QString& activePort = {})
{
    Source s;
    s.name = name;
    s.description = name + QStringLiteral(" description");
    s.onSoundCard = onSoundCard;
    s.properties = std::move(properties);
    s.ports = std::move(ports);
    s.activePort = activePort;
    return s;
}

// The name is the sink's with ".monitor" appended, for example "alsa_output.pci.monitor". The
// monitor flag marks it as the capture of what that sink plays.
Source monitorOf(const QString& sink, bool onSoundCard)
{
    Source s = source(sink + QStringLiteral(".monitor"), onSoundCard);
    s.monitor = true;
    return s;
}

// The source is always on a card, with device.bus "bluetooth" and one profile property. The key is
// passed in so cases can use both "bluetooth.protocol" and "api.bluez5.profile".
Source bluetooth(const QString& name, const QString& profileKey, const QString& profile)
{
    return source(name, true, {{"device.bus", "bluetooth"}, {profileKey, profile}});
}

// These are ports as a card source lists them. The two headset ports share name and description
// and differ only in their last flag, so one card can be described before and after the headset is
// pulled out.
const SourcePort kInternalMic{"analog-input-internal-mic", "Internal Microphone", false, false};
const SourcePort kJackMic{"analog-input-mic", "Microphone", true, false};
const SourcePort kSecondInternalMic{"analog-input-internal-mic-2", "Internal Microphone 2", false, false};
const SourcePort kHeadsetMic{"analog-input-headset-mic", "Headset Microphone", true, false};
const SourcePort kUnpluggedHeadset{"analog-input-headset-mic", "Headset Microphone", true, true};

// name becomes the test-name suffix through the lambda at the end of the instantiation. type is
// the port type the single input must get.
struct TypeCase {
    const char* name;
    Source source;
    QString type;
};

class SourcePortType : public testing::TestWithParam<TypeCase> {};

TEST_P(SourcePortType, FollowsBusProfileAndCard)
{
    // Each case feeds one source without ports, so exactly one input must come back, keyed by the
    // source's own name and described by its description.
    const QList<Input> inputs = PulseRouteMapping::inputsFromSources({GetParam().source});
    ASSERT_EQ(inputs.size(), 1);
    EXPECT_EQ(inputs.first().port.portType, GetParam().type);
    EXPECT_EQ(inputs.first().port.UID, GetParam().source.name);
    EXPECT_EQ(inputs.first().port.portName, GetParam().source.description);
}

// Bluetooth is recognised by device.bus or, without a profile, by device.api "bluez5", which falls
// back to HFP. Otherwise the profile value picks HFP, A2DP or LE in either naming. A USB bus gives
// USBAudio whether or not the source is on a card, and a card source on "pci" is built-in. A
// source off any card is Virtual, even a filter, unless its bus says otherwise, as firewire giving
// HeadsetMic shows.
INSTANTIATE_TEST_SUITE_P(
    Sources, SourcePortType,
    testing::Values(
        TypeCase{"PulseHandsFree", bluetooth("bluez_source.A", "bluetooth.protocol", "headset_head_unit"),
                 AudioSessionPortType::BluetoothHFP},
        TypeCase{"PulseA2dp", bluetooth("bluez_source.B", "bluetooth.protocol", "a2dp_source"),
                 AudioSessionPortType::BluetoothA2DP},
        TypeCase{"PipeWireHandsFree", bluetooth("bluez_input.C", "api.bluez5.profile", "headset-head-unit"),
                 AudioSessionPortType::BluetoothHFP},
        TypeCase{"PipeWireLeAudio", bluetooth("bluez_input.D", "api.bluez5.profile", "bap-duplex"),
                 AudioSessionPortType::BluetoothLE},
        TypeCase{"BluetoothWithoutProfile", source("bluez_input.E", true, {{"device.api", "bluez5"}}),
                 AudioSessionPortType::BluetoothHFP},
        TypeCase{"Usb", source("alsa_input.usb-Mic", true, {{"device.bus", "usb"}}), AudioSessionPortType::USBAudio},
        TypeCase{"SoundCard", source("alsa_input.pci", true, {{"device.bus", "pci"}}), AudioSessionPortType::BuiltInMic},
        TypeCase{"VirtualSource", source("null_source", false), AudioSessionPortType::Virtual},
        TypeCase{"EchoCancelledSource", source("echo_cancel_source", false, {{"device.class", "filter"}}),
                 AudioSessionPortType::Virtual},
        TypeCase{"UsbWithoutCard", source("usb_mic", false, {{"device.bus", "usb"}}), AudioSessionPortType::USBAudio},
        TypeCase{"FireWireWithoutCard", source("firewire_mic", false, {{"device.bus", "firewire"}}),
                 AudioSessionPortType::HeadsetMic}),
    [](const auto& info) { return std::string(info.param.name); });

// All three monitors go into one call, so none may slip through even beside others.
TEST(PulseRouteMapping, MonitorOfAnySinkIsNoInput)
{
    // What the machine plays is never a microphone, whether the sink is a sound card's, a
    // virtual one or the dummy output of a machine without sound hardware.
    EXPECT_TRUE(PulseRouteMapping::inputsFromSources({monitorOf("alsa_output.pci", true), monitorOf("sonarium_null", false),
                                                      monitorOf("auto_null", false)})
                    .isEmpty());
}

// name, headsetType, state and activePort are the inputs to sourcePort. jack and unavailable are
// the flags it must return.
struct PortCase {
    const char* name;
    bool headsetType;
    PulseRouteMapping::JackState state;
    const char* activePort;
    bool jack;
    bool unavailable;
};

class SourcePortRules : public testing::TestWithParam<PortCase> {};

TEST_P(SourcePortRules, JacksAreTheMicrophonePortsButTheInternalOneAndUnknownMeansEmptyUnlessActive)
{
    const PortCase& c = GetParam();
    // The description is fixed to "Port" because only the two flags are checked.
    const SourcePort port = PulseRouteMapping::sourcePort(QString::fromLatin1(c.name), QStringLiteral("Port"), c.headsetType,
                                                          c.state, QString::fromLatin1(c.activePort));
    EXPECT_EQ(port.jack, c.jack);
    EXPECT_EQ(port.unavailable, c.unavailable);
}

using State = PulseRouteMapping::JackState;
// The internal mic is never a jack and is unavailable only when Empty. The mic, front-mic and
// headset-mic ports, and a port with the headset flag such as "[In] Headset", are jacks. Line-in
// is not. A jack whose state is Unknown counts as unavailable unless it is the active port.
INSTANTIATE_TEST_SUITE_P(
    Ports, SourcePortRules,
    testing::Values(PortCase{"analog-input-internal-mic", false, State::Unknown, "", false, false},
                    PortCase{"analog-input-internal-mic", false, State::Empty, "", false, true},
                    PortCase{"analog-input-mic", false, State::Plugged, "", true, false},
                    PortCase{"analog-input-mic", false, State::Unknown, "", true, true},
                    PortCase{"analog-input-mic", false, State::Unknown, "analog-input-mic", true, false},
                    PortCase{"analog-input-front-mic", false, State::Empty, "", true, true},
                    PortCase{"analog-input-headset-mic", false, State::Plugged, "", true, false},
                    PortCase{"[In] Headset", true, State::Plugged, "", true, false},
                    PortCase{"analog-input-linein", false, State::Plugged, "", false, false}));

TEST(PulseRouteMapping, HeadsetAndMicrophoneJacksBecomeSeparateWiredInputsWhilePlugged)
{
    // The card has two internal microphones, a microphone jack and a headset jack, all available,
    // with the headset active.
    const Source card = source("alsa_input.pci", true, {}, {kInternalMic, kSecondInternalMic, kJackMic, kHeadsetMic},
                               kHeadsetMic.name);
    const QList<Input> inputs = PulseRouteMapping::inputsFromSources({card});
    // The internal microphones fold into one built-in input that comes first. Each plugged jack
    // then gets an input of its own, in the card's port order.
    ASSERT_EQ(inputs.size(), 3);

    const Input& builtIn = inputs[0];
    EXPECT_EQ(builtIn.port.portType, AudioSessionPortType::BuiltInMic);
    // Each internal microphone becomes a data source named by its port description.
    ASSERT_EQ(builtIn.port.dataSources.size(), 2);
    EXPECT_EQ(builtIn.port.dataSources[0].dataSourceName, "Internal Microphone");
    EXPECT_EQ(builtIn.port.dataSources[1].dataSourceName, "Internal Microphone 2");
    EXPECT_FALSE(builtIn.port.selectedDataSourceID) << "the headset port is in use, not a microphone";
    // With none of its ports active, the built-in input's sourcePort is its first internal port.
    EXPECT_EQ(builtIn.sourcePort, kInternalMic.name);
    // dataSourcePorts maps a data source ID back to the port name it stands for.
    EXPECT_EQ(builtIn.dataSourcePorts.value(builtIn.port.dataSources[1].dataSourceID), kSecondInternalMic.name);

    const Input& micJack = inputs[1];
    EXPECT_EQ(micJack.port.portType, AudioSessionPortType::HeadsetMic);
    // A jack input's UID is the source name, '#', then the port name, which keeps it apart from
    // the built-in input of the same source.
    EXPECT_EQ(micJack.port.UID, "alsa_input.pci#analog-input-mic");
    EXPECT_EQ(micJack.sourcePort, kJackMic.name);

    const Input& headset = inputs[2];
    EXPECT_EQ(headset.port.portType, AudioSessionPortType::HeadsetMic);
    EXPECT_EQ(headset.port.UID, "alsa_input.pci#analog-input-headset-mic");
    EXPECT_EQ(headset.port.portName, "Headset Microphone");
    EXPECT_TRUE(headset.port.dataSources.isEmpty());
    EXPECT_EQ(headset.sourceName, "alsa_input.pci");
    EXPECT_EQ(headset.sourcePort, kHeadsetMic.name);

    // inputOfSource returns a pointer into the list, so matches are compared by address. The
    // second internal mic resolves to the built-in input that holds it as a data source, and an
    // unknown source gives nullptr.
    EXPECT_EQ(PulseRouteMapping::inputOfSource(inputs, card.name, card.activePort), &headset);
    EXPECT_EQ(PulseRouteMapping::inputOfSource(inputs, card.name, kJackMic.name), &micJack);
    EXPECT_EQ(PulseRouteMapping::inputOfSource(inputs, card.name, kSecondInternalMic.name), &builtIn);
    EXPECT_EQ(PulseRouteMapping::inputOfSource(inputs, "elsewhere", {}), nullptr);

    // The unplugged headset port is flagged unavailable and the internal mic is active.
    const Source unplugged = source("alsa_input.pci", true, {}, {kInternalMic, kUnpluggedHeadset}, kInternalMic.name);
    const QList<Input> afterUnplug = PulseRouteMapping::inputsFromSources({unplugged});
    // An unavailable jack gets no input, leaving only the built-in one.
    ASSERT_EQ(afterUnplug.size(), 1);
    EXPECT_EQ(afterUnplug[0].port.portType, AudioSessionPortType::BuiltInMic);
    EXPECT_TRUE(afterUnplug[0].port.dataSources.isEmpty()) << "one microphone is no choice";
}

TEST(PulseRouteMapping, SelectedDataSourceIsTheActivePort)
{
    // On this USB source the microphone jack does not split off: both ports stay data sources of a
    // single input.
    const QList<Input> inputs = PulseRouteMapping::inputsFromSources(
        {source("alsa_input.usb", true, {{"device.bus", "usb"}}, {kInternalMic, kJackMic}, kJackMic.name)});
    ASSERT_EQ(inputs.size(), 1);
    // The selected ID is dataSourceID of the active port's name, here "analog-input-mic".
    EXPECT_EQ(inputs[0].port.selectedDataSourceID, PulseRouteMapping::dataSourceID(kJackMic.name));
    EXPECT_EQ(inputs[0].sourcePort, kJackMic.name);
}

TEST(PulseRouteMapping, SourceWithOnlyUnpluggedPortsIsNoInput)
{
    // A source whose only port is unplugged yields no input at all, rather than an input without
    // data sources.
    EXPECT_TRUE(PulseRouteMapping::inputsFromSources(
                    {source("alsa_input.usb", true, {{"device.bus", "usb"}}, {kUnpluggedHeadset})})
                    .isEmpty());
}

TEST(PulseRouteMapping, DataSourceIdentifiersAreStableAndDistinct)
{
    // Profiles store the identifier, so it must not change between runs (unlike qHash): it is
    // the 32-bit FNV-1a hash, checked against the algorithm's published test vectors.
    EXPECT_EQ(PulseRouteMapping::dataSourceID("a"), 0xe40c292c);
    EXPECT_EQ(PulseRouteMapping::dataSourceID("foobar"), 0xbf9cf968);
    // Two port names sharing the "analog-input-" prefix and ending in "mic" must still hash apart.
    EXPECT_NE(PulseRouteMapping::dataSourceID("analog-input-mic"),
              PulseRouteMapping::dataSourceID("analog-input-internal-mic"));
}

// before and after are lists of UIDs turned into inputs, and routeBefore and routeAfter are the
// current route's UID on each side. reasons is the expected list, order included.
struct ReasonCase {
    const char* name;
    QStringList before;
    QStringList after;
    QString routeBefore;
    QString routeAfter;
    QList<AudioSession::RouteChangeReason> reasons;
};

// Only UID and portName are set, so routeChangeReasons is exercised on identity alone.
QList<Input> inputsNamed(const QStringList& uids)
{
    QList<Input> inputs;
    for (const QString& uid : uids) {
        Input input;
        input.port.UID = uid;
        input.port.portName = uid;
        inputs.append(input);
    }
    return inputs;
}

class RouteChangeReasons : public testing::TestWithParam<ReasonCase> {};

TEST_P(RouteChangeReasons, DescribeWhatChanged)
{
    const ReasonCase& c = GetParam();
    EXPECT_EQ(PulseRouteMapping::routeChangeReasons(inputsNamed(c.before), c.routeBefore, inputsNamed(c.after),
                                                    c.routeAfter),
              c.reasons);
}

// When devices both leave and arrive, OldDeviceUnavailable comes before NewDeviceAvailable.
// RouteConfigurationChange covers both a moved route and a reordered but unchanged set, and no
// change gives an empty list.
INSTANTIATE_TEST_SUITE_P(
    Lists, RouteChangeReasons,
    testing::Values(ReasonCase{"NothingChanged", {"a", "b"}, {"a", "b"}, "a", "a", {}},
                    ReasonCase{"InputCame", {"a"}, {"a", "b"}, "a", "a", {AudioSession::NewDeviceAvailable}},
                    ReasonCase{"InputWent", {"a", "b"}, {"a"}, "a", "a", {AudioSession::OldDeviceUnavailable}},
                    ReasonCase{"OneWentOneCame", {"a", "b"}, {"a", "c"}, "a", "a",
                               {AudioSession::OldDeviceUnavailable, AudioSession::NewDeviceAvailable}},
                    ReasonCase{"RouteMoved", {"a", "b"}, {"a", "b"}, "a", "b", {AudioSession::RouteConfigurationChange}},
                    ReasonCase{"OrderChanged", {"a", "b"}, {"b", "a"}, "a", "a",
                               {AudioSession::RouteConfigurationChange}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
