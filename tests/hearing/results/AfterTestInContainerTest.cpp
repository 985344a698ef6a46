// The steps after the tones inside the real hearing-test container.
#include <gtest/gtest.h>

#include "hearing/UserInfoModel.h"
#include "hearing/screens/flow/HearTestFlowScenes.h"
#include "hearing/screens/flow/HearTestNavigationController.h"
#include "hearing/screens/results/HTBetweenEarsScreens.h"
#include "hearing/screens/results/HearingResultScenes.h"
#include "hearing/screens/results/HearingTestDashboardViewController.h"
#include "HearingResultsScreenSupport.h"
#include "platform/health/HealthStore.h"
#include "platform/views/Storyboard.h"
#include "ui/PBStyledButton.h"

using namespace HearingResultsScreenSupport;

namespace {

// Counts each call the container passes on when the flow ends, so the test can check that the last
// step ends it exactly once.
class CountingFlowDelegate : public HearingTestFlowDelegate {
public:
    void userDidFinishHearingTest() override { ++finished; }
    int finished = 0;
};

}  // namespace

TEST(AfterTestInContainer, TheLastStepEndsTheFlowThroughItsContainer)
{
    HearingResultScenes::registerScenes();
    // A saved year of birth makes the user known, so the flow skips the demographic questions;
    // denied audiogram sharing makes the export offer not due, so the first button on "test
    // finished" should end the flow.
    UserInfoModel(1, 1980).saveUserInfo();
    ASSERT_TRUE(HealthStore::shared().setAuthorizationStatus(HealthSampleType::Audiogram, HealthAuthorizationStatus::SharingDenied));

    auto* presenter = new ViewController();
    Window window;
    window.resize(DeviceProfile::current().mainScreenBounds().toSize());
    window.setRootViewController(presenter);
    window.makeKeyAndVisible();
    // qobject_cast gives null if the scene is of another type, which the assert below catches
    // before any member is used.
    auto* finished = qobject_cast<TestFinishedViewController*>(
        Storyboard::storyboardWithName("HearTest")->instantiateViewControllerWithIdentifier(HearingResultScenes::kTestFinished));
    ASSERT_NE(finished, nullptr);
    auto* container = new HearTestNavigationController(finished);
    CountingFlowDelegate delegate;
    // The delegate is set before the container is presented, so an end that comes right after the
    // click is still counted.
    container->setHearTestDelegate(&delegate);
    // The flow stores its result after the tones, while its container is open.
    storeResult(resultWithGains(-40, -40));
    presenter->presentViewController(container, false);
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(window));
    ASSERT_NE(finished->stepViewController(), nullptr) << "the ear bar shows both ears done";

    finished->btnOption1()->click();
    EXPECT_EQ(delegate.finished, 1);
    // Ending the flow also takes the container off the presenter; this is polled because the
    // dismissal can settle after the click returns.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return presenter->presentedViewController() == nullptr; }));
}

TEST(AfterTestInContainer, DashboardStartsANewTestAtThePreparation)
{
    // Both scene sets are registered because the dashboard comes from the results scenes and the
    // new test opens on the flow's first scene.
    HearTestFlowScenes::registerScenes();
    HearingResultScenes::registerScenes();
    storeResult(resultWithGains(-40, -40));
    auto* dashboard = qobject_cast<HearingTestDashboardViewController*>(
        Storyboard::storyboardWithName("HearTest")->instantiateViewControllerWithIdentifier(HearingResultScenes::kDashboard));
    ASSERT_NE(dashboard, nullptr);
    // The returned window is kept for the test's whole scope so the dashboard stays on screen
    // while it presents the new flow.
    auto window = showInNavigation(dashboard);
    dashboard->startNewTestAction();
    // The new test is presented by the dashboard itself, which also becomes the flow's delegate
    // and so hears when that flow ends.
    auto* flow = qobject_cast<HearTestNavigationController*>(dashboard->presentedViewController());
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->hearTestDelegate(), dashboard);
    EXPECT_EQ(flow->topViewController()->sceneIdentifier(), HearTestNavigationController::kBeforeTestScene);
}
