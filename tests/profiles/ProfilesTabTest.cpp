// The microphone-profiles tab item: the main screen embeds the "AppSettings" storyboard's initial
// scene in its tab container and sends it the appearance calls when the tab is chosen. Here a
// plain host screen does the same.
#include <gtest/gtest.h>

#include <QTest>

#include "ProfileTestSupport.h"
#include "engine/inputs/DeviceInputsService.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Storyboard.h"
#include "platform/views/Window.h"
#include "profiles/InputProfilesTableViewController.h"
#include "profiles/MicProfileSetupViewController.h"
#include "profiles/ProfileEnableSource.h"
#include "profiles/ProfilesScenes.h"
#include "support/ScreenTestSupport.h"
#include "support/TestSupport.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace {

using namespace ProfileTestSupport;

// Builds on ServiceTest, whose SetUp runs first, and adds a window with a host screen that plays
// the main screen's part: it holds the profiles storyboard's initial scene as an embedded child.
class ProfilesTab : public ServiceTest {
protected:
    // The host becomes the window's root and is shown first. Only then is the tab scene
    // instantiated and attached in the usual containment order: it is added as a child, its view
    // is parented to the host's view and sized to fill it, and finally it gets
    // didMoveToParentViewController.
    void SetUp() override
    {
        ServiceTest::SetUp();
        // This runs before the scenes are registered and the tab is instantiated, so the known
        // inputs are already updated when the tab scene is created.
        DeviceInputsService::sharedService().updateExternalInputs();  // the headset is plugged in
        ProfilesScenes::registerScenes();
        window.resize(390, 844);
        window.setRootViewController(host);
        window.makeKeyAndVisible();
        // Lets the host's own appearance finish before the child is attached, so the tab's later
        // appearance calls are not mixed with the host's.
        ASSERT_TRUE(ScreenTestSupport::waitForTransitions(window));
        tab = Storyboard::storyboardWithName(ProfilesScenes::storyboard)->instantiateInitialViewController();
        ASSERT_TRUE(tab);
        host->addChildViewController(tab);
        tab->view()->setParent(host->view());
        tab->view()->setGeometry(host->view()->rect());
        tab->view()->show();
        tab->didMoveToParentViewController(host);
    }

    /// The user leaves the tab (if it was shown) and picks it again.
    void chooseTab()
    {
        // Each begin is closed by its end, without animation. The disappear pair comes first, so
        // the following appear pair works as a fresh choice of the tab even when the tab was
        // already shown.
        tab->beginAppearanceTransition(false, false);
        tab->endAppearanceTransition();
        tab->beginAppearanceTransition(true, false);
        tab->endAppearanceTransition();
        // Lets the queued transitions settle before a test reads the list.
        ASSERT_TRUE(ScreenTestSupport::waitForTransitions(window));
    }

    // Null when the initial scene is not a NavigationController. list() is then null as well, and
    // it is also null when the stack's top screen is not the profiles table, so tests can assert
    // on either.
    NavigationController* stack() const { return qobject_cast<NavigationController*>(tab); }
    InputProfilesTableViewController* list() const
    {
        return stack() ? qobject_cast<InputProfilesTableViewController*>(stack()->topViewController()) : nullptr;
    }

    Window window;
    ViewController* host = new ViewController;
    // Null until SetUp instantiates the storyboard's initial scene.
    ViewController* tab = nullptr;
};

// With no profiles added, section 0 is expected to hold six rows. A screenshot of the window is
// saved under the grab path for inspection.
TEST_F(ProfilesTab, ShowsTheListInAStackOfItsOwnWithItsTitleAndAddButton)
{
    chooseTab();
    ASSERT_TRUE(stack()) << "the tab's list needs a bar for its add button and a stack for the setup";
    ASSERT_TRUE(list());
    EXPECT_EQ(list()->title(), "Mic Profiles");
    ASSERT_TRUE(list()->addButton());
    EXPECT_TRUE(list()->addButton()->isVisible());
    EXPECT_EQ(list()->tableView()->numberOfRowsInSection(0), 6);
    EXPECT_TRUE(window.grab().save(ScreenTestSupport::grabPath(QStringLiteral("profiles-tab.png"))));
}

// Section 1 holds user profiles and starts empty. After a profile is added and applied while the
// tab is shown, choosing the tab again must refresh the list. The test waits because the reload
// may not happen in the same pass.
TEST_F(ProfilesTab, ChoosingTheTabAgainShowsProfilesAddedMeanwhileAndTheOneApplied)
{
    chooseTab();
    ASSERT_TRUE(list());
    ASSERT_EQ(list()->tableView()->numberOfRowsInSection(1), 0);

    const auto desk = tunedProfile(1, "Desk mic", headsetInput(), {}, 0);
    service().addProfile(desk);
    service().enableProfile(desk, ProfileEnableSource::selectedFromTable);
    chooseTab();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list()->tableView()->numberOfRowsInSection(1) == 1; }));
    auto* cell = qobject_cast<InputProfileTableViewCell*>(list()->tableView()->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->lblTitle()->text(), "Desk mic");
    // The applied profile's title is drawn in the brand red colour.
    EXPECT_EQ(cell->lblTitle()->textColor(), PaletteColor::named("brandRed")) << "the profile in use";
}

// Here the profile is added before the tab first appears, so row 0 of section 1 already shows it.
// Its edit button must push the setup screen onto the tab's own stack.
TEST_F(ProfilesTab, EditingAProfileOpensItsSetupInsideTheTab)
{
    service().addProfile(tunedProfile(1, "Desk mic", headsetInput(), {}, 0));
    chooseTab();
    ASSERT_TRUE(list());
    auto* cell = qobject_cast<InputProfileTableViewCell*>(list()->tableView()->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(cell);
    QTest::mouseClick(cell->btnEdit(), Qt::LeftButton);
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(window));
    auto* setup = qobject_cast<MicProfileSetupViewController*>(stack()->topViewController());
    ASSERT_TRUE(setup);
    EXPECT_EQ(setup->inputProfile()->displayName(), "Desk mic");
}

}  // namespace
