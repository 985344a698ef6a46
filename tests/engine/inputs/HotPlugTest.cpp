/*
 * Exercises DeviceInputsService against a live PulseAudio server. Sinks created and destroyed
 * through PulseTestSink make sources appear and disappear. Each test registers its own
 * announcement observer and waits for PulseAudioRouteSession to have read its inputs once, so only
 * later changes count. The first test follows one source through announcement and selection, then
 * a second source that comes and goes, then the removal of the selected source. The second test
 * checks that a virtual source is listed by the route session but never treated as a plugged-in
 * microphone.
 */
#include <gtest/gtest.h>

#include "engine/inputs/DeviceInputsService.h"
#include "engine/services/InputProfileSelection.h"
#include "platform/audio/AudioSession.h"
#include "platform/audio/routes/AudioRouteSession.h"
#include "platform/audio/routes/PulseAudioRouteSession.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/registry/RegisteredAccessor.h"
#include "support/LogCapture.h"
#include "support/PulseTestSink.h"
#include "support/TestSupport.h"

namespace {

// Microphone profiles with a default profile that record why it was enabled.
class DefaultProfileSelection : public InputProfileSelection {
public:
    // Every source passed when enabling the default profile, in call order. Enabling always
    // succeeds.
    QStringList enabledSources;

    void setIgnoreProfiles(bool) override {}
    bool ignoreProfiles() const override { return false; }
    bool enableDefaultConnectedProfile(const QString& source) override
    {
        enabledSources.append(source);
        return true;
    }
};

// True when any description in the list has the given port id.
bool listsInput(const QList<std::shared_ptr<DeviceInputDescription>>& inputs, const QString& portId)
{
    return std::any_of(inputs.begin(), inputs.end(), [&](const auto& input) { return input->portId() == portId; });
}

// Plugging in: a USB microphone's source comes to the real server (the sink's monitor that comes
// with it is no input). Pulling out: the source is unloaded. Only the input in use going away
// moves capture to the default input and the default profile.
TEST(InputHotPlug, NewSourceIsAnnouncedAndOnlyTheRemovalOfTheInputInUseFallsBack)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    auto profiles = std::make_shared<DefaultProfileSelection>();
    // The lambda holds its own copy of the shared pointer, so the stub stays alive as long as the
    // registration keeps the lambda.
    RegisteredAccessor<InputProfileSelection>::set([profiles] { return profiles.get(); });
    QList<std::shared_ptr<DeviceInputDescription>> announced;
    NotificationCenter::defaultCenter().addObserver(
        nullptr, DeviceInputsService::NewExternalInputNotification, [&](const Notification& note) {
            announced.append(note.userInfo.value(DeviceInputsService::ExternalInputKey)
                                 .value<std::shared_ptr<DeviceInputDescription>>());
        });
    DeviceInputsService& service = DeviceInputsService::sharedService();
    // The test needs the PulseAudio-backed session and stops here with any other shared session.
    const auto routes = std::dynamic_pointer_cast<PulseAudioRouteSession>(AudioRouteSession::shared());
    ASSERT_TRUE(routes);
    // Only changes made after the inputs were first read should count as new.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return routes->hasReadInputs(); })) << "the starting state is known";
    TestSupport::LogCapture log;

    // Creating the sink brings its source to the server. The sink's monitor source must not be
    // announced.
    auto sink = std::make_unique<PulseTestSink>(QStringLiteral("hotplug"));
    ASSERT_TRUE(sink->isReady());
    const QString source = sink->sourceName();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return listsInput(announced, source); }))
        << "announced: " << announced.size();
    EXPECT_TRUE(log.contains("headphone plugged in"));
    EXPECT_TRUE(listsInput(service.connectedExternalInputs(), source));
    // Other sources on the server may be announced too, so the test's own source is found by port
    // id.
    const auto input = *std::find_if(announced.begin(), announced.end(),
                                     [&](const auto& i) { return i->portId() == source; });
    // The sink's source is reported as USB audio, with the source name as its port name.
    EXPECT_EQ(input->portType(), AudioSessionPortType::USBAudio);
    EXPECT_EQ(input->portName(), source);
    EXPECT_FALSE(listsInput(announced, sink->monitorSourceName()));
    // Plugging in alone enables no profile.
    EXPECT_TRUE(profiles->enabledSources.isEmpty());

    // Measuring on it, a second source comes and goes: nothing switches.
    input->selectCurrentSource();
    ASSERT_EQ(AudioSession::sharedInstance().preferredInput(), source);
    auto second = std::make_unique<PulseTestSink>(QStringLiteral("hotplug-second"));
    ASSERT_TRUE(second->isReady());
    const QString secondSource = second->sourceName();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return listsInput(service.connectedExternalInputs(), secondSource); }));
    // Destroying the second sink removes its source. Since it is not the input in use, no profile
    // is enabled and the preference stays.
    second.reset();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !listsInput(service.connectedExternalInputs(), secondSource); }));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return log.contains("headphone pulled out"); }));
    EXPECT_TRUE(profiles->enabledSources.isEmpty()) << "the input in use is still there";
    EXPECT_EQ(AudioSession::sharedInstance().preferredInput(), source);

    // The input in use goes: capture leaves it and the default profile takes over.
    sink.reset();
    // Removing the selected source triggers the fallback: the default profile is enabled with
    // "on_route_disconnect" and the preference is cleared.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return profiles->enabledSources.contains("on_route_disconnect"); }));
    EXPECT_FALSE(listsInput(service.connectedExternalInputs(), source));
    EXPECT_TRUE(AudioSession::sharedInstance().preferredInput().isEmpty());
}

// Another program's virtual source (no device behind it) is an input to record from, never a
// microphone that was plugged in.
TEST(InputHotPlug, AVirtualSourceIsListedButNeverAnnounced)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    QStringList announced;
    NotificationCenter::defaultCenter().addObserver(
        nullptr, DeviceInputsService::NewExternalInputNotification, [&](const Notification& note) {
            if (const auto input = note.userInfo.value(DeviceInputsService::ExternalInputKey)
                                       .value<std::shared_ptr<DeviceInputDescription>>())
                announced.append(input->portId());
        });
    DeviceInputsService& service = DeviceInputsService::sharedService();
    const auto routes = std::dynamic_pointer_cast<PulseAudioRouteSession>(AudioRouteSession::shared());
    ASSERT_TRUE(routes);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return routes->hasReadInputs(); })) << "the starting state is known";
    TestSupport::LogCapture log;

    // A virtual source with no device behind it.
    PulseTestSink sink(QStringLiteral("virtual"), PulseTestSink::SourceKind::Virtual);
    ASSERT_TRUE(sink.isReady());
    // Polls the route session's own list, because the service's external list must never hold this
    // source.
    const auto listed = [&] {
        const QList<AudioSessionPortDescription> inputs = routes->availableInputs();
        return std::find_if(inputs.begin(), inputs.end(), [&](const auto& port) { return port.UID == sink.sourceName(); })
               != inputs.end();
    };
    ASSERT_TRUE(TestSupport::waitUntil(listed));
    // The route session types the port as Virtual.
    for (const AudioSessionPortDescription& port : routes->availableInputs()) {
        if (port.UID == sink.sourceName())
            EXPECT_EQ(port.portType, AudioSessionPortType::Virtual);
    }
    ASSERT_TRUE(TestSupport::waitUntil([&] { return log.contains("headphone plugged in"); })) << "the route change was handled";
    TestSupport::spin(200);  // an announcement would be on its way through the main queue
    EXPECT_FALSE(announced.contains(sink.sourceName()));
    // The source is also absent from the external list, not just unannounced.
    EXPECT_FALSE(listsInput(service.connectedExternalInputs(), sink.sourceName()));
    EXPECT_FALSE(service.checkCurrentInputsForExternalMic()) << "no plugged-in microphone on this server";
}

}  // namespace
