// Grabs of the profile screens in both colour schemes on two phone sizes, for looking at.
#include <gtest/gtest.h>

#include "ProfileTestSupport.h"
#include "platform/device/DeviceProfile.h"
#include "engine/inputs/DeviceInputsService.h"
#include "profiles/BandsTuneView.h"
#include "profiles/InputProfilesTableViewController.h"
#include "profiles/MicProfileSetupViewController.h"
#include "profiles/ProfileEnableSource.h"
#include "profiles/ProfilesScenes.h"
#include "shell/FeatureScreens.h"
#include "profiles/snmSettingsController.h"
#include "support/ScreenTestSupport.h"
#include "ui/PBAppearance.h"
#include "ui/RefreshColorScheme.h"

namespace {

using namespace ProfileTestSupport;
using namespace ScreenTestSupport;

// One parameter set: a device preset name and a colour scheme id. Both also go into the grab file
// names.
struct GrabCase {
    const char* device;
    const char* scheme;
};

// Each run shows a navigation stack on a home controller inside a window sized to the preset's
// portrait size.
class ProfileScreenGrabs : public ServiceTest, public testing::WithParamInterface<GrabCase> {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        // Scenes are registered before the test opens the inputs view or pushes the setup screen.
        ProfilesScenes::registerScenes();
        const DeviceProfile device = DeviceProfile::preset(GetParam().device);
        DeviceProfile::setCurrent(device);
        PBAppearance::appearance().setSchemeWithId(GetParam().scheme);
        window.resize(device.portraitSize().toSize());
        window.setRootViewController(navigation);
        window.makeKeyAndVisible();
    }

    // Grabs the window and saves it as profiles-<screen>-<device>-<scheme>.png under grabPath.
    // Spaces in the device become underscores, so "Small phone" gives
    // profiles-list-Small_phone-default.png.
    void grab(const QString& screenName)
    {
        // Transitions are waited out first, so the grab shows the screen that was pushed, not one
        // still sliding in.
        ASSERT_TRUE(waitForTransitions(window));
        // The colour scheme is applied again across the whole view tree, covering widgets created
        // after SetUp chose the scheme. The short spin then lets queued repaints run before
        // grabbing.
        RefreshColorScheme::refreshViewTree(&window);
        TestSupport::spin(100);
        const QImage image = window.grab().toImage();
        ASSERT_FALSE(image.isNull());
        const QString name = QStringLiteral("profiles-%1-%2-%3.png")
                                 .arg(screenName, QString::fromLatin1(GetParam().device).replace(' ', '_'),
                                      QString::fromLatin1(GetParam().scheme));
        EXPECT_TRUE(image.save(grabPath(name)));
    }

    Window window;
    ViewController* home = new ViewController;
    NavigationController* navigation = new NavigationController(home);
};

TEST_P(ProfileScreenGrabs, ListSetupAndCalibration)
{
    const auto desk = tunedProfile(1, "Desk microphone", headsetInput(), {-3, 2, 0, 1, 0, 0, 2, 4, -1, 0, 0}, 2);
    // The USB profile's port is not among the scripted inputs, so the list shows both a connected
    // profile and a disconnected one.
    const auto usb = tunedProfile(2, "Field recorder", DeviceInputDescription::initWithPort(
                                                           Ports::port("usb-1", "USB Mic", AudioSessionPortType::USBAudio)),
                                  {}, 0);
    service().addProfile(desk);
    service().addProfile(usb);
    // Connected inputs are refreshed before enabling, so the desk profile is listed as both
    // connected and applied.
    DeviceInputsService::sharedService().updateExternalInputs();
    service().enableProfile(desk, ProfileEnableSource::selectedFromTable);

    ProfilesScenes::openInputsView(home, QStringLiteral("grab"));
    grab(QStringLiteral("list"));

    ProfilesScenes::pushProfileSetup(navigation->topViewController(), desk);
    ASSERT_TRUE(waitForTransitions(window));
    auto* setup = qobject_cast<MicProfileSetupViewController*>(navigation->topViewController());
    // The setup screen fills itself in after it appears, so the grab waits until isSetUp reports
    // true.
    ASSERT_TRUE(setup && TestSupport::waitUntil([&] { return setup->isSetUp(); }));
    setup->readSignalAction();
    // Ten live levels are fed straight to the bands view, along with dBA and dBC readings, so the
    // grab shows filled-in readouts.
    setup->bandsView()->updateCurrentValues({42, 48, 51, 55, 58, 60, 57, 50, 44, 38});
    setup->dbaValue(63);
    setup->dbcValue(71);
    TestSupport::spin(50);
    grab(QStringLiteral("setup"));

    // The calibration screen is reached through FeatureScreens, not the profile scenes.
    auto* calibration = FeatureScreens::instantiate(FeatureScreens::kCalibration);
    navigation->pushViewController(calibration, false);
    grab(QStringLiteral("calibration"));

    qobject_cast<snmSettingsController*>(calibration)->showInfoAboutCalibration();
    // The help is presented asynchronously, so the grab waits for it to appear.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return calibration->presentedViewController() != nullptr; }));
    grab(QStringLiteral("calibration-help"));
}

// Without a name generator, gtest numbers these four runs from 0 to 3.
INSTANTIATE_TEST_SUITE_P(DevicesAndSchemes, ProfileScreenGrabs,
                         testing::Values(GrabCase{"iPhone 12", "default"}, GrabCase{"iPhone 12", "whiteScheme"},
                                         GrabCase{"iPhone SE", "default"}, GrabCase{"iPhone SE", "whiteScheme"}));

}  // namespace
