// What the measuring engine's InputProfileSelection gets from the microphone-profile service.
#include <gtest/gtest.h>

#include "profiles/InputProfilesService.h"
#include "profiles/StandInInputProfilesService.h"

namespace {

// A profile service whose default profile can be taken away; records what it enabled.
class ProfilesWithDefault : public InputProfilesService {
public:
    struct Profile : InputProfile {};
    std::shared_ptr<InputProfile> defaultProfile = std::make_shared<Profile>();
    QList<std::pair<std::shared_ptr<InputProfile>, QString>> enabled;

    void setIgnoreProfiles(bool) override {}
    bool ignoreProfiles() const override { return false; }
    std::shared_ptr<InputProfile> defaultConnectedProfile() const override { return defaultProfile; }
    void enableProfile(const std::shared_ptr<InputProfile>& profile, const QString& source) override
    {
        enabled.append({profile, source});
    }
};

TEST(InputProfileSelection, DefaultConnectedProfileIsEnabledWithItsSource)
{
    ProfilesWithDefault profiles;
    InputProfileSelection& selection = profiles;
    EXPECT_TRUE(selection.enableDefaultConnectedProfile("on_route_disconnect"));
    ASSERT_EQ(profiles.enabled.size(), 1);
    EXPECT_EQ(profiles.enabled.first().first, profiles.defaultProfile);
    EXPECT_EQ(profiles.enabled.first().second, "on_route_disconnect");
}

TEST(InputProfileSelection, WithoutADefaultProfileNothingIsEnabled)
{
    ProfilesWithDefault profiles;
    profiles.defaultProfile = nullptr;
    EXPECT_FALSE(profiles.enableDefaultConnectedProfile("on_route_disconnect"));
    EXPECT_TRUE(profiles.enabled.isEmpty());
}

TEST(InputProfileSelection, StandInKeepsTheSwitchAndHasNoDefaultProfile)
{
    StandInInputProfilesService standIn;
    for (bool ignore : {true, false}) {
        standIn.setIgnoreProfiles(ignore);
        EXPECT_EQ(standIn.ignoreProfiles(), ignore);
    }
    EXPECT_FALSE(standIn.enableDefaultConnectedProfile("on_route_disconnect"));
}

}  // namespace
