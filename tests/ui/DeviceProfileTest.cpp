/*
 * Checks device profiles and motion handling: named presets answer a screen type, tablet idiom and
 * cutout flags, native heights and raw names map to screen types, the current profile follows the
 * window size, and orientation changes are posted only when the value differs. The motion-manager
 * tests feed accelerometer samples straight in and watch a recording window for what the manager
 * asks of it.
 */
#include <gtest/gtest.h>

#include "shell/DeviceMotionManager.h"
#include "platform/device/DeviceOrientation.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/NotificationCenter.h"
#include "support/TestSupport.h"

namespace {

// One preset name and the screen type, iPad flag, notch flag and dynamic-island flag it must
// answer.
struct PresetCase {
    const char* preset;
    ScreenType type;
    bool iPad;
    bool notched;
    bool island;
};

class DevicePresets : public testing::TestWithParam<PresetCase> {};

TEST_P(DevicePresets, AnswerTheirScreenTypeIdiomAndCutout)
{
    const PresetCase c = GetParam();
    const DeviceProfile profile = DeviceProfile::preset(c.preset);
    ASSERT_EQ(profile.name(), c.preset);
    EXPECT_EQ(profile.screenType(), c.type);
    EXPECT_EQ(profile.iPad(), c.iPad);
    EXPECT_EQ(profile.isNotched(), c.notched);
    EXPECT_EQ(profile.isDynamicIsland(), c.island);
}

// Some presets share a screen type and differ only in the island flag, as iPhone 12 and iPhone 14
// Pro do; iPhone 4S answers unknown.
INSTANTIATE_TEST_SUITE_P(
    Presets, DevicePresets,
    testing::Values(PresetCase{"iPhone 4S", ScreenType::unknown, false, false, false},
                    PresetCase{"iPhone SE", ScreenType::iPhones_5_5s_5c_SE, false, false, false},
                    PresetCase{"iPhone 8", ScreenType::iPhones_6_6s_7_8, false, false, false},
                    PresetCase{"iPhone 8 Plus", ScreenType::iPhones_6Plus_6sPlus_7Plus_8Plus, false, false, false},
                    PresetCase{"iPhone XS", ScreenType::iPhones_11Pro_X_XS, false, true, false},
                    PresetCase{"iPhone XR", ScreenType::iPhone_XR_11, false, true, false},
                    PresetCase{"iPhone XS Max", ScreenType::iPhone_XSMax_ProMax, false, true, false},
                    PresetCase{"iPhone 12", ScreenType::iPhone_12_Pro, false, true, false},
                    PresetCase{"iPhone 14 Pro", ScreenType::iPhone_12_Pro, false, true, true},
                    PresetCase{"iPhone 12 Pro Max", ScreenType::iPhone_12_ProMax, false, true, false},
                    PresetCase{"iPhone 14 Pro Max", ScreenType::iPhone_12_ProMax, false, true, true},
                    PresetCase{"iPhone 12 mini", ScreenType::iPhone_12_mini, false, true, false},
                    PresetCase{"iPad Pro 12.9", ScreenType::iPadPro_12_9, true, true, false},
                    PresetCase{"iPad Pro 11", ScreenType::iPadPro_11, true, true, false},
                    PresetCase{"iPad Pro 10.5", ScreenType::iPadPro_10_5, true, false, false},
                    PresetCase{"iPad 10.2", ScreenType::iPad_10_2, true, false, false},
                    PresetCase{"iPad Air 2", ScreenType::iPadPro_9_7, true, false, false},
                    PresetCase{"iPad 2", ScreenType::iPad_Original, true, false, false},
                    PresetCase{"iPad Air 4", ScreenType::iPadAir_4, true, true, false},
                    PresetCase{"iPad mini 6", ScreenType::iPadMini_6, true, true, false}));

TEST(ScreenType, MapsNativeHeightsExactlyAndRawValuesOnlyForTheNineteenNames)
{
    // Heights must match exactly: 960 has no type, and 2556.5, half a pixel from a known height,
    // is unknown too.
    EXPECT_EQ(ScreenTypes::forNativeHeight(2556), ScreenType::iPhone_12_Pro);
    EXPECT_EQ(ScreenTypes::forNativeHeight(1920), ScreenType::iPhones_6Plus_6sPlus_7Plus_8Plus);
    EXPECT_EQ(ScreenTypes::forNativeHeight(960), ScreenType::unknown);
    EXPECT_EQ(ScreenTypes::forNativeHeight(2556.5), ScreenType::unknown);
    // Every enum value from 0 through unknown must come back unchanged from its raw name.
    for (int i = 0; i <= int(ScreenType::unknown); ++i) {
        const auto type = ScreenType(i);
        EXPECT_EQ(ScreenTypes::fromRawValue(ScreenTypes::rawValue(type)), type);
    }
    // Raw names are compared exactly, leading space included, so the same text without the space
    // finds nothing.
    EXPECT_EQ(ScreenTypes::rawValue(ScreenType::iPadPro_9_7), " iPad Pro 9.7; iPad 3/4; iPad Air 1/2/3; iPad Mini 2/3/4;");
    EXPECT_FALSE(ScreenTypes::fromRawValue("iPad Pro 9.7; iPad 3/4; iPad Air 1/2/3; iPad Mini 2/3/4;"));
    EXPECT_FALSE(ScreenTypes::fromRawValue("iPhone 15"));
}

TEST(DeviceProfile, DynamicIslandNeedsAPhoneWithATopInsetOf51)
{
    DeviceProfile phone = DeviceProfile::preset("iPhone 12");
    // Top inset 50.9 falls just short of 51 and 51 meets it; the tablet has a larger top inset but
    // still no island.
    phone.setPortraitInsets({50.9, 0, 34, 0});
    EXPECT_FALSE(phone.isDynamicIsland());
    phone.setPortraitInsets({51, 0, 34, 0});
    EXPECT_TRUE(phone.isDynamicIsland());
    DeviceProfile tablet = DeviceProfile::preset("iPad Pro 11");
    tablet.setPortraitInsets({60, 0, 20, 0});
    EXPECT_FALSE(tablet.isDynamicIsland());
}

TEST(DeviceProfile, FollowsTheWindowSizeTurningToLandscapeAndPickingPresets)
{
    DeviceProfile::setCurrent(DeviceProfile::preset("iPhone 12 mini"));
    DeviceProfile::followWindowSize({812, 375});  // same device, landscape: keeps the mini
    EXPECT_EQ(DeviceProfile::current().name(), "iPhone 12 mini");
    EXPECT_TRUE(DeviceProfile::current().isLandscape());
    EXPECT_EQ(DeviceProfile::current().mainScreenBounds(), QSizeF(812, 375));
    EXPECT_EQ(DeviceProfile::current().windowInsets(), (SafeAreaInsets{0, 50, 21, 50}));

    // A size belonging to another device replaces the preset: 1024 by 1366 picks the 12.9-inch
    // iPad, and 500 by 700 falls to unknown and no iPad.
    DeviceProfile::followWindowSize({1024, 1366});
    EXPECT_EQ(DeviceProfile::current().screenType(), ScreenType::iPadPro_12_9);
    EXPECT_TRUE(DeviceProfile::current().iPad());

    DeviceProfile::followWindowSize({500, 700});
    EXPECT_EQ(DeviceProfile::current().screenType(), ScreenType::unknown);
    EXPECT_FALSE(DeviceProfile::current().iPad());
}

TEST(DeviceOrientation, PostsOnlyRealChanges)
{
    int posts = 0;
    // Observer without an owner object; the test entry point's listener resets the centre after
    // the test.
    NotificationCenter::defaultCenter().addObserver(nullptr, DeviceOrientation::kDidChangeNotification,
                                                    [&](const Notification&) { ++posts; });
    DeviceOrientation::setCurrent(UIDeviceOrientation::LandscapeLeft);
    // Setting the same orientation a second time posts nothing.
    DeviceOrientation::setCurrent(UIDeviceOrientation::LandscapeLeft);
    EXPECT_EQ(posts, 1);
    EXPECT_TRUE(DeviceOrientation::isLandscape(DeviceOrientation::current()));
}

struct SampleCase {
    double x;
    double y;
    std::optional<DeviceMotionManager::State> target;
};

class AccelerometerTurnRule : public testing::TestWithParam<SampleCase> {};

TEST_P(AccelerometerTurnRule, ChoosesTheTargetState)
{
    const SampleCase c = GetParam();
    EXPECT_EQ(DeviceMotionManager::targetForSample(c.x, c.y), c.target) << c.x << ", " << c.y;
}

INSTANTIATE_TEST_SUITE_P(Samples, AccelerometerTurnRule,
                         testing::Values(SampleCase{0, 0.75, DeviceMotionManager::UpsideDown},
                                         SampleCase{0.2, 0.74, std::nullopt},
                                         SampleCase{0.8, 0.9, DeviceMotionManager::UpsideDown},
                                         SampleCase{0.75, 0.2, DeviceMotionManager::Upright},
                                         SampleCase{-0.75, 0.2, DeviceMotionManager::Upright},
                                         SampleCase{0, -0.75, DeviceMotionManager::Upright},
                                         SampleCase{0.1, 0.1, std::nullopt}));

// Records what the manager asks of the window; the bottom inset comes from the constructor and
// each upside-down change is counted in turns.
class RecordingWindow : public MotionWindow {
public:
    explicit RecordingWindow(double bottomInset) : bottomInset(bottomInset) {}
    double bottomSafeArea() const override { return bottomInset; }
    void setStatusBarHidden(bool hidden) override { statusBarHidden = hidden; }
    void setTurnedUpsideDown(bool turned) override
    {
        upsideDown = turned;
        ++turns;
    }
    void setNeedsStatusBarAppearanceUpdate() override {}
    double bottomInset;
    bool statusBarHidden = false;
    bool upsideDown = false;
    int turns = 0;
};

TEST(DeviceMotionManager, TurnsTheWindowUpsideDownAndBackOnInjectedSamples)
{
    RecordingWindow window(34);
    // The first argument says a gyroscope is present; with a bottom inset of 34, tracking starts.
    DeviceMotionManager manager(true, &window);
    ASSERT_TRUE(manager.isTracking());
    int prepares = 0;
    NotificationCenter::defaultCenter().addObserver(nullptr, DeviceMotionManager::kPrepareForPortrait,
                                                    [&](const Notification&) { ++prepares; });

    manager.handleAccelerometerSample(0, 0.75);
    // The turn happens after the sample call returns, so the test waits for it.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return window.upsideDown; }));
    EXPECT_TRUE(manager.shouldHideStatusBar());
    EXPECT_TRUE(window.statusBarHidden);
    EXPECT_EQ(prepares, 1);

    manager.handleAccelerometerSample(0, 0.9);  // same target: nothing is scheduled
    // Gives any scheduled turn 200 ms to happen; the count must still be one.
    TestSupport::spin(200);
    EXPECT_EQ(window.turns, 1);

    manager.handleAccelerometerSample(0.9, 0.3);  // straight to landscape: upright again
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !window.upsideDown; }));
    EXPECT_FALSE(manager.shouldHideStatusBar());
    EXPECT_EQ(manager.deviceOrientation(), DeviceMotionManager::Upright);
}

TEST(DeviceMotionManager, DoesNotTrackWithoutABottomInsetOrAGyroscope)
{
    // Each manager lacks one requirement, a bottom inset, a gyroscope or a window, and none of
    // them tracks.
    RecordingWindow withoutIndicator(0);
    DeviceMotionManager noIndicator(true, &withoutIndicator);
    EXPECT_FALSE(noIndicator.isTracking());
    EXPECT_FALSE(noIndicator.shouldHideStatusBar());

    RecordingWindow withIndicator(34);
    DeviceMotionManager noGyro(false, &withIndicator);
    EXPECT_FALSE(noGyro.isTracking());

    DeviceMotionManager noWindow(true, nullptr);
    EXPECT_FALSE(noWindow.isTracking());
}

}  // namespace
