#include <gtest/gtest.h>

#include "engine/inputs/DeviceInputsService.h"
#include "platform/audio/routes/AudioRouteSession.h"
#include "profiles/InputProfilesService.h"
#include "support/LogCapture.h"
#include "support/PulseTestSink.h"
#include "support/TestSupport.h"

namespace {

// A profile service with a default profile that records which profiles were enabled and why.
class DefaultProfileService : public InputProfilesService {
public:
    struct Profile : InputProfile {};
    std::shared_ptr<InputProfile> defaultProfile = std::make_shared<Profile>();
    QStringList enabledSources;

    void setIgnoreProfiles(bool) override {}
    bool ignoreProfiles() const override { return false; }
    std::shared_ptr<InputProfile> defaultConnectedProfile() const override { return defaultProfile; }
    void enableProfile(const std::shared_ptr<InputProfile>& profile, const QString& source) override
    {
        if (profile == defaultProfile)
            enabledSources.append(source);
    }
};

bool listsInput(const QList<std::shared_ptr<DeviceInputDescription>>& inputs, const QString& portId)
{
    return std::any_of(inputs.begin(), inputs.end(), [&](const auto& input) { return input->portId() == portId; });
}

// Plugging in: a null sink's monitor is a new source on the real server. Pulling out: the sink
// is unloaded.
TEST(InputHotPlug, NewSourceIsAnnouncedAndItsRemovalFallsBackToTheDefaultProfile)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    auto profiles = std::make_shared<DefaultProfileService>();
    InputProfilesService::registerService(profiles);
    QList<std::shared_ptr<DeviceInputDescription>> announced;
    NotificationCenter::defaultCenter().addObserver(
        nullptr, DeviceInputsService::NewExternalInputNotification, [&](const Notification& note) {
            announced.append(note.userInfo.value(DeviceInputsService::ExternalInputKey)
                                 .value<std::shared_ptr<DeviceInputDescription>>());
        });
    DeviceInputsService& service = DeviceInputsService::sharedService();
    TestSupport::LogCapture log;

    auto sink = std::make_unique<PulseTestSink>(QStringLiteral("hotplug"));
    ASSERT_TRUE(sink->isReady());
    const QString monitor = sink->monitorSourceName();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return listsInput(announced, monitor); }))
        << "announced: " << announced.size();
    EXPECT_TRUE(log.contains("headphone plugged in"));
    EXPECT_TRUE(listsInput(service.connectedExternalInputs(), monitor));
    const auto input = *std::find_if(announced.begin(), announced.end(),
                                     [&](const auto& i) { return i->portId() == monitor; });
    EXPECT_EQ(input->portType(), AudioSessionPortType::HeadsetMic);
    EXPECT_TRUE(input->portName().startsWith("Monitor of")) << input->portName().toStdString();
    EXPECT_TRUE(profiles->enabledSources.isEmpty());

    sink.reset();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return log.contains("headphone pulled out"); }));
    EXPECT_TRUE(profiles->enabledSources.contains("on_route_disconnect"));
    EXPECT_FALSE(listsInput(service.connectedExternalInputs(), monitor));
}

}  // namespace
