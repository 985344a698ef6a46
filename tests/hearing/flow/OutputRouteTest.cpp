// The output route over the private audio server: the port type of a sink, and the default
// sink's volume followed by the volume step when another client changes it.
#include <gtest/gtest.h>

#include <QProcess>

#include "HearingFlowSupport.h"
#include "hearing/screens/flow/HTSetVolumeViewController.h"
#include "platform/audio/routes/PulseAudioOutputRoute.h"
#include "support/PulseTestSink.h"
#include "ui/PBStyledButton.h"

namespace {

/// Runs the server's own command-line client; answers its output, empty when it failed.
QByteArray runPactl(const QStringList& arguments)
{
    // Waits up to 10 seconds. A timeout, a crash or a non-zero exit code all give an empty answer.
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), arguments);
    if (!pactl.waitForFinished(10000) || pactl.exitStatus() != QProcess::NormalExit || pactl.exitCode() != 0)
        return {};
    // The appended newline makes any successful run non-empty, even one that prints nothing, so
    // callers can tell success from failure with `isEmpty` alone.
    return pactl.readAllStandardOutput().append('\n');
}

/// Sets the default sink's volume with the server's own command-line client.
bool setDefaultSinkVolume(const QString& percent)
{
    // Relies on `runPactl` answering non-empty on any successful run.
    return !runPactl({QStringLiteral("set-sink-volume"), QStringLiteral("@DEFAULT_SINK@"), percent}).isEmpty();
}

}  // namespace

// A pure mapping table: no server is needed because the sink facts are built by hand.
TEST(OutputRouteTest, SinkPortTypes)
{
    using Facts = PulseAudioOutputRoute::SinkFacts;
    const auto props = [](std::initializer_list<std::pair<const char*, const char*>> list) {
        QMap<QString, QString> map;
        for (const auto& [key, value] : list)
            map.insert(QString::fromLatin1(key), QString::fromLatin1(value));
        return map;
    };
    struct Case {
        const char* name;
        Facts facts;
        QString type;
    };
    // A nonzero device port type decides the route on its own. With port type 0, the properties
    // decide: a USB bus with the headset form factor gives Headphones, while a USB bus alone gives
    // USBAudio. Bluetooth is split by its profile or protocol property, and the case whose first
    // fact is false gives LineOut.
    const Case cases[] = {
        {"analog speakers", {true, {}, "analog-output-speaker", PA_DEVICE_PORT_TYPE_SPEAKER}, AudioOutputRoute::Speaker},
        {"analog headphones", {true, {}, "analog-output-headphones", PA_DEVICE_PORT_TYPE_HEADPHONES},
         AudioOutputRoute::Headphones},
        {"headset port type", {true, {}, "output-2", PA_DEVICE_PORT_TYPE_HEADSET}, AudioOutputRoute::Headphones},
        {"usb headset", {true, props({{"device.bus", "usb"}, {"device.form_factor", "headset"}}), "analog-output", 0},
         AudioOutputRoute::Headphones},
        {"usb speaker", {true, props({{"device.bus", "usb"}}), "analog-output", 0}, AudioOutputRoute::USBAudio},
        {"bluetooth a2dp", {true, props({{"device.bus", "bluetooth"}, {"api.bluez5.profile", "a2dp-sink"}}), "", 0},
         AudioOutputRoute::BluetoothA2DP},
        {"bluetooth hands-free", {true, props({{"device.bus", "bluetooth"}, {"bluetooth.protocol", "headset_head_unit"}}), "", 0},
         AudioOutputRoute::BluetoothHFP},
        {"hdmi", {true, {}, "hdmi-output-0", PA_DEVICE_PORT_TYPE_HDMI}, AudioOutputRoute::HDMI},
        {"null sink", {false, {}, "", 0}, AudioOutputRoute::LineOut},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PulseAudioOutputRoute::outputPortType(c.facts), c.type) << c.name;
}

TEST(OutputRouteTest, VolumeStepFollowsTheServersSinkVolume)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    auto route = AudioOutputRoute::shared();
    // Waits until the shared route has read the default sink, so the volume saved below comes from
    // the server.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !route->currentOutputPortTypes().isEmpty(); }))
        << "the default sink is read";
    // Kept so the sink is put back at the end and later runs start from the same volume.
    const float before = route->outputVolume();

    ASSERT_TRUE(setDefaultSinkVolume(QStringLiteral("30%")));
    // The server reports the change asynchronously, so the test waits until the route's whole
    // percent drops below 35 before opening the screen.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return HTSetVolumeViewController::volumePercent(route->outputVolume()) < 35; }));
    HearingFlowSupport::FlowWindow screen;
    auto* volume = new HTSetVolumeViewController;
    ASSERT_TRUE(screen.present(new HearTestTransparentNavigationController(volume)));
    // 30% lies outside the volume window, so continue starts disabled.
    EXPECT_FALSE(volume->btnOption1()->isEnabled());

    // A change from another client to 50%, which is inside the window, must reach the open screen
    // with no action in the app.
    ASSERT_TRUE(setDefaultSinkVolume(QStringLiteral("50%")));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return volume->btnOption1()->isEnabled(); })) << "the screen follows";
    EXPECT_EQ(HTSetVolumeViewController::volumePercent(route->outputVolume()), 50);

    // The reverse direction: 0.8 set through the route is outside the window, disables continue,
    // and reads back as 80 percent.
    ASSERT_TRUE(route->setOutputVolume(0.8f));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !volume->btnOption1()->isEnabled(); }));
    EXPECT_EQ(HTSetVolumeViewController::volumePercent(route->outputVolume()), 80);

    route->setOutputVolume(before);
}

TEST(OutputRouteTest, TheRouteNamesTheDefaultSinkAndFollowsItsMuteFlag)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    auto route = AudioOutputRoute::shared();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !route->currentOutputPortTypes().isEmpty(); }));
    // `pactl`'s answer carries a trailing newline (one is always appended), so it is trimmed
    // before comparing with the route's device name.
    EXPECT_EQ(route->outputDeviceName(), QString::fromUtf8(runPactl({QStringLiteral("get-default-sink")})).trimmed());
    EXPECT_FALSE(route->outputMuted());
    QList<bool> announced;
    // Collects every announcement in order, so duplicates or a missing unmute would show in the
    // final comparison.
    QObject::connect(route.get(), &AudioOutputRoute::outputMutedChanged, [&](bool muted) { announced << muted; });

    ASSERT_FALSE(runPactl({QStringLiteral("set-sink-mute"), QStringLiteral("@DEFAULT_SINK@"), QStringLiteral("1")}).isEmpty());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return route->outputMuted() && !announced.isEmpty(); }));
    ASSERT_FALSE(runPactl({QStringLiteral("set-sink-mute"), QStringLiteral("@DEFAULT_SINK@"), QStringLiteral("0")}).isEmpty());
    // Exactly two announcements must arrive: the mute, then the unmute, with no repeats.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !route->outputMuted() && announced.size() == 2; }));
    EXPECT_EQ(announced, (QList<bool>{true, false}));
}
