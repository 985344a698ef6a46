/*
 * Drives the shared DeviceInputsService against a ScriptedRouteSession and a RecordingProfiles
 * stub, which the InputTracking fixture registers before each test. Each test sets the scripted
 * session's inputs, route or refused ports. It then either calls the service's listing and
 * preferred-input methods directly, or posts route-change notifications from the session's own
 * thread and waits for the service to react on the main thread. Effects are observed in three
 * places: the announced list filled from NewExternalInputNotification, the events list shared by
 * the profile stub and the information presenter, and LogCapture. Parameterised suites cover which
 * vanished input causes a fallback, when a category change selects the current input again, and
 * the log line for each route-change reason value.
 */
#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "ScriptedRouteSession.h"
#include "engine/inputs/DeviceInputsService.h"
#include "engine/services/InputProfileSelection.h"
#include "platform/foundation/Localization.h"
#include "platform/registry/RegisteredAccessor.h"
#include "support/TestSupport.h"

namespace {

using Description = std::shared_ptr<DeviceInputDescription>;

// Reduces descriptions to their port ids so that order and repeats can be compared in one
// EXPECT_EQ. A port with several data sources shows up once per entry.
QStringList portIds(const QList<Description>& inputs)
{
    QStringList ids;
    for (const auto& input : inputs)
        ids.append(input->portId());
    return ids;
}

// Microphone profiles with a default profile (or none) that record what they are asked.
class RecordingProfiles : public InputProfileSelection {
public:
    // When false, enableDefaultConnectedProfile reports failure and records nothing, as when there
    // is no default profile to fall back to.
    bool hasDefaultProfile = true;
    bool ignore = false;
    QStringList enabledSources;
    // Optional shared log. When it points at the fixture's events list, enable calls interleave
    // with presenter output, so the test can check which came first.
    QStringList* events = nullptr;

    void setIgnoreProfiles(bool value) override { ignore = value; }
    bool ignoreProfiles() const override { return ignore; }
    bool enableDefaultConnectedProfile(const QString& source) override
    {
        if (!hasDefaultProfile)
            return false;
        enabledSources.append(source);
        if (events)
            events->append(QStringLiteral("enable ") + source);
        return true;
    }
};

class InputTracking : public testing::Test {
protected:
    // Runs before each test body: the scripted session becomes the shared route session, the
    // profile accessor returns this fixture's stub, and announcements and presented messages are
    // collected locally.
    void SetUp() override
    {
        AudioRouteSession::setShared(session);
        RegisteredAccessor<InputProfileSelection>::set([this] { return profiles.get(); });
        NotificationCenter::defaultCenter().addObserver(
            nullptr, DeviceInputsService::NewExternalInputNotification, [this](const Notification& note) {
                // Takes the description stored under ExternalInputKey. A missing or differently
                // typed value converts to a null shared pointer, which is still appended.
                announced.append(note.userInfo.value(DeviceInputsService::ExternalInputKey).value<Description>());
            });
        // Prefixes presented text with "show " so it can be told apart from the stub's "enable "
        // entries in the same list.
        DeviceInputsService::setInformationPresenter([this](const QString& text) { events.append("show " + text); });
    }
    // The presenter lambda captures this fixture, and the feature switch is set by individual
    // tests. Both are cleared so the next test does not reach a destroyed fixture or start with
    // the feature off.
    void TearDown() override
    {
        DeviceInputsService::setInformationPresenter({});
        DeviceInputsService::setFeatureSwitch({});
    }

    // Calling this is also how tests start the service watching routes before they post a change.
    DeviceInputsService& service() { return DeviceInputsService::sharedService(); }

    // A fresh session per test. SetUp installs it as the shared route session, so the fields tests
    // set on it are what the service reads.
    std::shared_ptr<ScriptedRouteSession> session = std::make_shared<ScriptedRouteSession>();
    std::shared_ptr<RecordingProfiles> profiles = std::make_shared<RecordingProfiles>();
    QList<Description> announced;
    QStringList events;
};

// --- lists ---------------------------------------------------------------------------------------

TEST_F(InputTracking, ExternalInputsAreHeadsetUsbAndBluetoothHandsFreeOrLeInSessionOrder)
{
    // Session order is LE, built-in, A2DP, headset, USB, airPodsPro, LineIn, Virtual. The expected
    // list keeps LE, headset, USB and airPodsPro in that order, dropping the built-in, A2DP,
    // line-in and virtual ports.
    session->inputs = {Ports::port("le", "Buds", AudioSessionPortType::BluetoothLE), Ports::phoneMicrophone(),
                       Ports::port("a2dp", "Speaker", AudioSessionPortType::BluetoothA2DP), Ports::headset(),
                       Ports::port("usb", "USB Mic", AudioSessionPortType::USBAudio), Ports::airPodsPro(),
                       Ports::port("line", "Line In", "LineIn"), Ports::port("remapped", "Remapped Source", AudioSessionPortType::Virtual)};
    service().updateExternalInputs();
    EXPECT_EQ(portIds(service().connectedExternalInputs()),
              (QStringList{"le", "Wired Headset", "usb", Ports::airPodsPro().UID}));

    // Emptying the session and updating again must leave no external inputs.
    session->inputs.clear();
    service().updateExternalInputs();
    EXPECT_TRUE(service().connectedExternalInputs().isEmpty());
}

TEST_F(InputTracking, SelectableInputsOfferOneEntryPerDataSourceAndLeaveOutAirPodsAndBuiltIn)
{
    // Only the USB port carries data sources, three of them. The other ports have none.
    session->inputs = {
        Ports::phoneMicrophone(),
        Ports::port("usb", "USB Interface", AudioSessionPortType::USBAudio,
                    {Ports::source(11, "Input 1"), Ports::source(12, "Input 2"),
                     Ports::source(13, "Front", AudioSessionOrientation::Front)}),
        Ports::airPodsPro(), Ports::port("pods", "AirPods", AudioSessionPortType::BluetoothA2DP),
        Ports::port("sony", "Sony WH", AudioSessionPortType::BluetoothA2DP), Ports::headset(),
        Ports::port("jabra", "Jabra", AudioSessionPortType::BluetoothHFP)};
    const QList<Description> inputs = service().selectableInputs();
    // The USB port expands to one entry per data source. The built-in microphone, airPodsPro and
    // the "pods" port are left out, while "sony", also A2DP, is kept.
    EXPECT_EQ(portIds(inputs), (QStringList{"usb", "usb", "usb", "sony", "Wired Headset", "jabra"}));
    EXPECT_EQ(inputs[0]->dataSourceId(), 11);
    EXPECT_EQ(inputs[1]->dataSourceName(), "Input 2");
    EXPECT_EQ(inputs[2]->dataSourceOrientation(), AudioSessionOrientation::Front);
    // A port without data sources is described with no data source name.
    EXPECT_FALSE(inputs[3]->dataSourceName());
}

TEST_F(InputTracking, DefaultBuiltInInputIsThePortWithABottomMicrophone)
{
    // A built-in port whose only data source faces front, so it has no bottom microphone.
    AudioSessionPortDescription noBottom = Ports::port("first", "Front Array", AudioSessionPortType::BuiltInMic,
                                                       {Ports::source(5, "Front", AudioSessionOrientation::Front)}, 5);
    session->inputs = {Ports::headset(), noBottom, Ports::phoneMicrophone()};
    // The headset is skipped and session order is kept, so "first" comes before the phone
    // microphone.
    EXPECT_EQ(portIds(service().builtInInputs()), (QStringList{"first", "Built-In Microphone"}));

    // The phone microphone is chosen although it is listed second, because it is the one with a
    // bottom microphone.
    const Description chosen = service().defaultBuiltInInput();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->portId(), "Built-In Microphone");
    // Described with the port's selected data source, not necessarily the bottom one.
    EXPECT_EQ(chosen->dataSourceName(), "Front");

    // With no bottom microphone among the ports, the only built-in port is still returned.
    session->inputs = {Ports::headset(), noBottom};
    ASSERT_TRUE(service().defaultBuiltInInput());
    EXPECT_EQ(service().defaultBuiltInInput()->portId(), "first");

    // With no built-in port, both the default and the list are empty.
    session->inputs = {Ports::headset()};
    EXPECT_FALSE(service().defaultBuiltInInput());
    EXPECT_TRUE(service().builtInInputs().isEmpty());
}

// --- preferred input -----------------------------------------------------------------------------

TEST_F(InputTracking, PreferredInputBecomesTheCurrentDeviceWithItsPreferredDataSource)
{
    AudioSessionPortDescription mic = Ports::phoneMicrophone();
    // With preferredDataSourceID set to 3, the test expects the current device to be described by
    // the source named "Back".
    mic.preferredDataSourceID = 3;
    TestSupport::LogCapture log;
    service().setPreferredInput(mic);
    EXPECT_TRUE(log.contains("override input to iPhone Microphone"));
    ASSERT_TRUE(service().currentDevice());
    EXPECT_EQ(service().currentDevice()->dataSourceName(), "Back");
}

TEST_F(InputTracking, RefusedPreferredInputLeavesTheCurrentDevice)
{
    // Makes the headset current first, so a refused request has something to leave in place.
    service().setPreferredInput(Ports::headset());
    // The scripted session rejects any preference for port "usb". The service logs the refusal and
    // keeps the headset as the current device.
    session->refusedPorts.insert("usb");
    TestSupport::LogCapture log;
    service().setPreferredInput(Ports::port("usb", "USB Mic", AudioSessionPortType::USBAudio));
    EXPECT_TRUE(log.contains("refused usb"));
    ASSERT_TRUE(service().currentDevice());
    EXPECT_EQ(service().currentDevice()->portId(), "Wired Headset");
}

// --- route changes -------------------------------------------------------------------------------

TEST_F(InputTracking, NewDeviceIsAnnouncedOnTheMainThreadWithTheLastExternalInput)
{
    // Starts the service watching routes before the change is posted.
    service();
    session->inputs = {Ports::phoneMicrophone(), Ports::headset(), Ports::airPodsPro()};
    TestSupport::LogCapture log;
    // Posted from the session's own thread. readOffMainThread records whether the service then
    // read inputs from anywhere but the main thread.
    ScriptedRouteSession::postReasonFromOwnThread(AudioSession::NewDeviceAvailable);

    ASSERT_TRUE(TestSupport::waitUntil([&] { return !announced.isEmpty(); }));
    EXPECT_FALSE(session->readOffMainThread) << "the route change was handled off the main thread";
    // Of the two external inputs, the airPodsPro port, listed last, is the one announced.
    EXPECT_EQ(announced.first()->portId(), Ports::airPodsPro().UID);
    EXPECT_EQ(portIds(service().connectedExternalInputs()), (QStringList{"Wired Headset", Ports::airPodsPro().UID}));
    // AirPods are connected, but no new profile is offered for them.
    EXPECT_FALSE(portIds(service().selectableInputs()).contains(Ports::airPodsPro().UID));
    // Exactly one log line is produced for the new-device reason.
    EXPECT_EQ(log.messages(), QStringList{"headphone plugged in"});
}

TEST_F(InputTracking, NewDeviceAnnouncesTheInputThatJustCameNotOneConnectedAllAlong)
{
    service();
    session->inputs = {Ports::phoneMicrophone(), Ports::headset()};
    ScriptedRouteSession::postReasonFromOwnThread(AudioSession::NewDeviceAvailable);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return announced.size() == 1; }));

    const auto usb = Ports::port("usb-1", "USB Mic", AudioSessionPortType::USBAudio);
    // usb-1 is listed ahead of the already known headset, yet it is the one announced. So the
    // choice is the input that just appeared, not the last one in session order.
    session->inputs = {Ports::phoneMicrophone(), usb, Ports::headset()};  // listed before the headset
    ScriptedRouteSession::postReasonFromOwnThread(AudioSession::NewDeviceAvailable);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return announced.size() == 2; }));
    EXPECT_EQ(announced.last()->portId(), "usb-1");

    // A new built-in port (or a known input again): nothing external is new, nothing is offered.
    session->inputs.append(Ports::port("alsa_input.usb-2", "Line In", AudioSessionPortType::BuiltInMic));
    TestSupport::LogCapture log;
    ScriptedRouteSession::postReasonFromOwnThread(AudioSession::NewDeviceAvailable);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return log.contains("headphone plugged in"); }));
    // The log shows the change was handled. The spin gives any queued announcement time to arrive
    // before the count is checked.
    TestSupport::spin(50);
    EXPECT_EQ(announced.size(), 2);
}

TEST_F(InputTracking, ServiceFirstUsedOffTheMainThreadStillHandlesRoutesOnTheMainThread)
{
    // Creating the shared instance on a worker thread must not move route handling off the main
    // thread.
    std::thread([] { DeviceInputsService::sharedService(); }).join();
    session->inputs = {Ports::headset()};
    ScriptedRouteSession::postReasonFromOwnThread(AudioSession::NewDeviceAvailable);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !announced.isEmpty(); }));
    EXPECT_FALSE(session->readOffMainThread);
    EXPECT_EQ(announced.first()->portId(), "Wired Headset");
}

TEST_F(InputTracking, NewDeviceWithoutExternalInputsAnnouncesNothing)
{
    service();
    // A virtual source (another program's, say) is no microphone that was plugged in.
    session->inputs = {Ports::phoneMicrophone(), Ports::port("echo_cancel", "Echo-Cancel Source", AudioSessionPortType::Virtual)};
    ScriptedRouteSession::postReasonFromOwnThread(AudioSession::NewDeviceAvailable);
    // There is nothing to wait for here, so a fixed spin gives any queued announcement time to
    // land.
    TestSupport::spin(100);
    EXPECT_TRUE(announced.isEmpty());
    // The direct check agrees that a virtual source is no external microphone.
    EXPECT_FALSE(service().checkCurrentInputsForExternalMic());
}

TEST_F(InputTracking, VanishedDeviceEnablesTheDefaultProfileThenShowsTheMessageThenLogs)
{
    service();
    profiles->events = &events;
    session->inputs = {Ports::phoneMicrophone()};
    // Seeds the headset as connected so that its disappearance is a change.
    service().setConnectedExternalInputs({DeviceInputDescription::initWithPort(Ports::headset())});
    // Gives capture a preferred input so the fallback's clearing of it can be observed.
    AudioSession::sharedInstance().setPreferredInput(QStringLiteral("headset source"));
    TestSupport::LogCapture log;
    // Reports the headset, by UID, as the input in use that went away.
    ScriptedRouteSession::postInputInUseGoneFromOwnThread(Ports::headset().UID);

    ASSERT_TRUE(TestSupport::waitUntil([&] { return log.contains("headphone pulled out"); }));
    EXPECT_FALSE(session->readOffMainThread);
    // The fallback passes "on_route_disconnect" as the source when enabling the default profile.
    EXPECT_EQ(profiles->enabledSources, QStringList{"on_route_disconnect"});
    const QString message = Localization::localizedString("mic_profile.default_enabled");
    // If the lookup returned its key, the next check would pass on untranslated text.
    EXPECT_NE(message, "mic_profile.default_enabled") << "the message has no English text";
    // The profile is enabled before the message is shown.
    EXPECT_EQ(events, (QStringList{"enable on_route_disconnect", "show " + message}));
    EXPECT_TRUE(service().connectedExternalInputs().isEmpty());
    EXPECT_TRUE(AudioSession::sharedInstance().preferredInput().isEmpty()) << "capture no longer asks for the headset";
}

TEST_F(InputTracking, VanishedDeviceWithoutDefaultProfileOnlyLogs)
{
    service();
    profiles->hasDefaultProfile = false;
    AudioSession::sharedInstance().setPreferredInput(QStringLiteral("headset source"));
    TestSupport::LogCapture log;
    ScriptedRouteSession::postInputInUseGoneFromOwnThread(Ports::headset().UID);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return log.contains("headphone pulled out"); }));
    // With enabling failing, nothing is recorded and no message is presented, yet the preferred
    // input is still cleared.
    EXPECT_TRUE(profiles->enabledSources.isEmpty());
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(AudioSession::sharedInstance().preferredInput().isEmpty())
        << "without a profile to fall back to, capture still leaves the input that went";
}

// Only the input in use going away switches anything: the route before the change names it,
// else the input last preferred.
struct VanishedCase {
    const char* name;
    // UID of the port in the route before the change. When empty, the key is left out of the
    // notification.
    QString previousRoute;
    // Port passed to setPreferredInput before the input goes, if any.
    std::optional<AudioSessionPortDescription> preferredBefore;
    // Whether the default profile is enabled and capture's preferred input is cleared.
    bool fallsBack;
};

class VanishedInput : public InputTracking, public testing::WithParamInterface<VanishedCase> {};

TEST_P(VanishedInput, FallsBackOnlyWhenTheInputInUseWent)
{
    const VanishedCase& c = GetParam();
    service();  // watches routes from here on
    session->inputs = {Ports::phoneMicrophone(), Ports::headset()};
    if (c.preferredBefore)
        service().setPreferredInput(*c.preferredBefore);
    // The headset leaves the session between setting the preference and posting the notification.
    session->inputs = {Ports::phoneMicrophone()};  // a USB microphone or the headset went
    AudioSession::sharedInstance().setPreferredInput(QStringLiteral("source in use"));
    TestSupport::LogCapture log;
    // Built by hand so the previous-route key can be present or absent per case.
    QVariantMap info{{AudioSession::RouteChangeReasonKey, uint(AudioSession::OldDeviceUnavailable)}};
    if (!c.previousRoute.isEmpty())
        info.insert(AudioSession::RouteChangePreviousRouteKey, c.previousRoute);
    ScriptedRouteSession::postFromOwnThread(info);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return log.contains("headphone pulled out"); }));
    EXPECT_EQ(profiles->enabledSources, c.fallsBack ? QStringList{"on_route_disconnect"} : QStringList{});
    EXPECT_EQ(AudioSession::sharedInstance().preferredInput().isEmpty(), c.fallsBack);
}

// The previous route outranks the preferred input. When it names the built-in microphone, a
// preferred headset causes no fallback, and with neither known nothing falls back.
INSTANTIATE_TEST_SUITE_P(
    InputTracking, VanishedInput,
    testing::Values(VanishedCase{"RouteWasTheHeadset", Ports::headset().UID, std::nullopt, true},
                    VanishedCase{"RouteWasTheBuiltInMicrophone", Ports::phoneMicrophone().UID, Ports::headset(), false},
                    VanishedCase{"RouteUnknownHeadsetPreferred", {}, Ports::headset(), true},
                    VanishedCase{"RouteUnknownBuiltInPreferred", {}, Ports::phoneMicrophone(), false},
                    VanishedCase{"NothingKnown", {}, std::nullopt, false}),
    [](const testing::TestParamInfo<VanishedCase>& info) { return std::string(info.param.name); });

struct CategoryCase {
    const char* name;
    bool ignoreProfiles;
    // Set as the service's current device before the change. Null means none.
    Description current;
    // Inputs the scripted session reports as the current route.
    QList<AudioSessionPortDescription> route;
    // Whether the service is expected to ask the session for a preferred input again.
    bool selectsAgain;
};

class CategoryChange : public InputTracking, public testing::WithParamInterface<CategoryCase> {};

TEST_P(CategoryChange, PrefersTheCurrentInputAgainWhenTheRouteMovedAway)
{
    const CategoryCase& c = GetParam();
    service();
    profiles->ignore = c.ignoreProfiles;
    service().setCurrentDevice(c.current);
    session->inputs = {Ports::phoneMicrophone(), Ports::headset()};
    session->route = c.route;
    TestSupport::LogCapture log;
    ScriptedRouteSession::postReasonFromOwnThread(AudioSession::CategoryChange);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return log.contains("categoryChange"); }));
    // Any recorded preferred-input request counts as selecting the current input again.
    EXPECT_EQ(!session->preferredInputs.isEmpty(), c.selectsAgain);
}

const Description kCurrentHeadset = DeviceInputDescription::initWithPort(Ports::headset());

// Selection happens again only when the route's input differs from the current device by name or
// type, profiles are not ignored, a current device exists and the route has an input.
INSTANTIATE_TEST_SUITE_P(
    Routes, CategoryChange,
    testing::Values(
        CategoryCase{"RouteOnTheCurrentInput", false, kCurrentHeadset, {Ports::headset()}, false},
        CategoryCase{"RouteOnAnotherInput", false, kCurrentHeadset, {Ports::phoneMicrophone()}, true},
        CategoryCase{"SameNameOtherType", false, kCurrentHeadset,
                     {Ports::port("x", "Headset Microphone", AudioSessionPortType::USBAudio)}, true},
        // Its display name is composed, so it never equals the route's port name.
        CategoryCase{"BuiltInWithDataSourceAlwaysAgain", false,
                     DeviceInputDescription::initWithPort(Ports::phoneMicrophone()), {Ports::phoneMicrophone()}, true},
        CategoryCase{"ProfilesIgnored", true, kCurrentHeadset, {Ports::phoneMicrophone()}, false},
        CategoryCase{"NoCurrentDevice", false, nullptr, {Ports::phoneMicrophone()}, false},
        CategoryCase{"NoRouteInput", false, kCurrentHeadset, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReasonLineCase {
    const char* name;
    // Posted as-is. It may omit the reason key or hold a value that is not an unsigned integer.
    QVariantMap userInfo;
    // The single log line expected for that notification.
    QString line;
};

class RouteChangeLine : public InputTracking, public testing::WithParamInterface<ReasonLineCase> {};

TEST_P(RouteChangeLine, NamesTheReasonAndRebuildsTheList)
{
    service();
    session->inputs = {Ports::headset()};
    TestSupport::LogCapture log;
    ScriptedRouteSession::postFromOwnThread(GetParam().userInfo);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !log.messages().isEmpty(); }));
    EXPECT_EQ(log.messages(), QStringList{GetParam().line});
    // Whatever the reason, the external list is rebuilt and nothing is announced.
    EXPECT_EQ(portIds(service().connectedExternalInputs()), QStringList{"Wired Headset"});
    EXPECT_TRUE(announced.isEmpty());
}

const QString kReasonKey = AudioSession::RouteChangeReasonKey;

// A missing reason, a string "1", 5 and anything above 8 all log "default". 0 and 4 to 8 except 5
// have their own lines.
INSTANTIATE_TEST_SUITE_P(
    Routes, RouteChangeLine,
    testing::Values(ReasonLineCase{"Missing", {}, "default"},
                    ReasonLineCase{"NotAnInteger", {{kReasonKey, "1"}}, "default"},
                    ReasonLineCase{"Unknown", {{kReasonKey, 0u}}, "unknown"},
                    ReasonLineCase{"Override", {{kReasonKey, 4u}}, "override"},
                    ReasonLineCase{"Five", {{kReasonKey, 5u}}, "default"},
                    ReasonLineCase{"WakeFromSleep", {{kReasonKey, 6u}}, "wakeFromSleep"},
                    ReasonLineCase{"NoSuitableRoute", {{kReasonKey, 7u}}, "noSuitableRouteForCategory"},
                    ReasonLineCase{"RouteConfiguration", {{kReasonKey, 8u}}, "routeConfigurationChange"},
                    ReasonLineCase{"AboveEight", {{kReasonKey, 9u}}, "default"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTracking, WithTheFeatureOffRoutesAreNotWatchedAndNothingIsAnnounced)
{
    // With the switch returning false, a change posted before the service exists and one posted
    // after are both ignored.
    DeviceInputsService::setFeatureSwitch([] { return false; });
    session->inputs = {Ports::headset()};
    TestSupport::LogCapture log;
    ScriptedRouteSession::postReasonFromOwnThread(AudioSession::NewDeviceAvailable);
    service();
    ScriptedRouteSession::postReasonFromOwnThread(AudioSession::NewDeviceAvailable);
    TestSupport::spin(100);
    EXPECT_TRUE(log.messages().isEmpty());
    // Even an explicit update finds no external microphone. The spin gives a queued announcement
    // time to show up before the check.
    service().updateExternalInputs();
    EXPECT_FALSE(service().checkCurrentInputsForExternalMic());
    TestSupport::spin(50);
    EXPECT_TRUE(announced.isEmpty());
}

}  // namespace
