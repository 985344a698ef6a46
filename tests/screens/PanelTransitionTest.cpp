// The bottom-panel presentation: its frame, the dimmed screen and its tap, relayout, and the
// drag that catches the sliding panel or closes it by the flick rule.
#include <gtest/gtest.h>

#include "ScreensTestSupport.h"
#include "platform/device/DeviceProfile.h"
#include "platform/views/PanGestureRecognizer.h"
#include "platform/views/ViewPropertyAnimator.h"
#include "platform/views/ViewTools.h"
#include "support/MouseDriver.h"
#include "ui/ColorPalette.h"
#include "ui/DimmPresentationController.h"
#include "ui/PanelTransition.h"
#include "ui/PanelTransitionViewControllerProtocol.h"
#include "ui/RefreshColorScheme.h"

namespace {

// Answers panelHeight with the fixed height it was built with. The tests use it to ask for a 400-
// or 600-point panel.
class PanelScreen : public ViewController, public PanelTransitionViewControllerProtocol {
public:
    explicit PanelScreen(double height) : height_(height) {}
    double panelHeight() const override { return height_; }

private:
    double height_;
};

// A visible window whose root is a bare presenter, so each test can present a panel over a known
// screen and then inspect the window.
struct PanelTransitionStage {
    Window window;
    ViewController* presenter = new ViewController;

    // bottomInset becomes the window's bottom safe-area margin. With 34, a 400-point panel comes
    // out 434 high.
    PanelTransitionStage(QSize size, int bottomInset = 0)
    {
        window.resize(size);
        window.setSafeAreaInsets(QMargins(0, 0, 0, bottomInset));
        RefreshColorScheme::setBackgroundColor(presenter->view(), ColorPalette::defaultBackground());
        window.setRootViewController(presenter);
        window.makeKeyAndVisible();
    }

    // The style and the transitioning delegate are set before presentViewController so that this
    // transition drives the presentation. The accent background sets the panel apart from the
    // presenter's default one. With wait false the call returns while the slide-in is still
    // running, which the held-clock test needs.
    template <class Transition>
    ViewController* present(ViewController* panel, std::shared_ptr<Transition> transition, bool wait = true)
    {
        RefreshColorScheme::setBackgroundColor(panel->view(), ColorPalette::accentBackground());
        panel->setModalPresentationStyle(ModalPresentationStyle::Custom);
        panel->setTransitioningDelegate(transition);
        presenter->presentViewController(panel, true);
        if (wait)
            EXPECT_TRUE(waitForTransitions(window));
        return panel;
    }

    // Looks anywhere under the window for a widget named "dimmView". It is null once no dimming is
    // in place, and tests use that to check that the dimming has left.
    QWidget* dimmView() const { return window.findChild<QWidget*>("dimmView"); }
    bool presented() const { return presenter->presentedViewController() != nullptr; }
};

// Makes the current device a 390-point-wide phone of the given height. Only the main-screen height
// matters here: a screen without a panel height sizes itself from it.
void useMainScreenHeight(double height)
{
    DeviceProfile::setCurrent(DeviceProfile("Test phone", UserInterfaceIdiom::Phone, QSizeF(390, height), 3, height * 3,
                                            SafeAreaInsets{}, DeviceProfile::Cutout::None));
}

// A plain ViewController gives no panel height. Three quarters of 800 is 600, so the frame starts
// at 800 - 600 = 200.
TEST(PanelTransition, AScreenWithoutPanelHeightTakesThreeQuartersOfTheMainScreen)
{
    useMainScreenHeight(800);
    PanelTransitionStage stage(QSize(390, 800));
    ViewController* panel = stage.present(new ViewController, std::make_shared<PanelTransitionWithoutGesture>());
    EXPECT_EQ(panel->view()->geometry(), QRect(0, 200, 390, 600));
}

// The panel's frame is 400 + 34 = 434 high and starts at 844 - 434 = 410. The dimming covers the
// whole window at full alpha.
TEST(PanelTransition, APanelGrowsByTheBottomInset)
{
    PanelTransitionStage stage(QSize(390, 844), 34);
    ViewController* panel = stage.present(new PanelScreen(400), std::make_shared<PanelTransition>());
    EXPECT_EQ(panel->view()->geometry(), QRect(0, 410, 390, 434));
    ASSERT_NE(stage.dimmView(), nullptr);
    EXPECT_EQ(stage.dimmView()->geometry(), QRect(0, 0, 390, 844));
    EXPECT_DOUBLE_EQ(ViewTools::alpha(stage.dimmView()), 1.0);
    EXPECT_TRUE(stage.presenter->view()->isVisible()) << "the screen beneath stays";
}

// After the window shrinks to 700, the 434-point panel belongs at 700 - 434 = 266. The first check
// proves that it does not jump there at once.
TEST(PanelTransition, ALayoutChangeMovesThePanelToItsNewFrame)
{
    PanelTransitionStage stage(QSize(390, 844), 34);
    ViewController* panel = stage.present(new PanelScreen(400), std::make_shared<PanelTransition>());
    stage.window.resize(390, 700);
    EXPECT_NE(panel->view()->geometry(), QRect(0, 266, 390, 434)) << "it moves there in an animation";
    EXPECT_TRUE(TestSupport::waitUntil([&] { return panel->view()->geometry() == QRect(0, 266, 390, 434); }));
}

// Press and release at the same point 50 ms apart make a tap, not a drag. The same steps must
// dismiss the panel under both transitions.
template <class Transition>
void tapOnTheDimmedScreenDismisses()
{
    PanelTransitionStage stage(QSize(390, 844));
    stage.present(new PanelScreen(400), std::make_shared<Transition>());
    QWidget* dimming = stage.dimmView();
    ASSERT_NE(dimming, nullptr);
    MouseDriver mouse(dimming);
    mouse.press({100, 100}, 0);
    mouse.release({100, 100}, 50);
    ASSERT_TRUE(waitForTransitions(stage.window));
    EXPECT_FALSE(stage.presented());
    EXPECT_EQ(stage.dimmView(), nullptr) << "the dimming leaves with a completed dismissal";
}

TEST(PanelTransition, ATapOnTheDimmedScreenDismissesThePanel) { tapOnTheDimmedScreenDismisses<PanelTransition>(); }
TEST(PanelTransitionWithoutGesture, ATapOnTheDimmedScreenDismissesThePanel)
{
    tapOnTheDimmedScreenDismisses<PanelTransitionWithoutGesture>();
}

// Without a PanGestureRecognizer among the panel's children there is nothing to drag, so only the
// tap on the dimming can close this panel.
TEST(PanelTransitionWithoutGesture, HasNoDragToClose)
{
    PanelTransitionStage stage(QSize(390, 844));
    ViewController* panel = stage.present(new PanelScreen(400), std::make_shared<PanelTransitionWithoutGesture>());
    EXPECT_TRUE(panel->view()->findChildren<PanGestureRecognizer*>().isEmpty());
}

// Drags the panel: a press `localY` points below its top, then two moves 100 ms apart; the last
// 100 ms cover `lastStep` points, so the release velocity is lastStep x 10 points per second.
void drag(ViewController* panel, double localY, double firstStep, double lastStep)
{
    QWidget* view = panel->view();
    // The start is kept in global coordinates because the panel moves with the drag. at() maps
    // each step back into the view only when it is called, after the earlier moves, so the pointer
    // follows a straight line down the screen.
    const QPointF start = view->mapToGlobal(QPointF(100, localY));
    MouseDriver mouse(view);
    auto at = [&](double dy) { return view->mapFromGlobal(start + QPointF(0, dy)); };
    mouse.press(at(0), 0);
    mouse.move(at(firstStep), 100);
    mouse.move(at(firstStep + lastStep), 200);
    // The release comes at the same place and time as the last move, so the last 100 ms stay the
    // interval the velocity is measured over.
    mouse.release(at(firstStep + lastStep), 200);
}

// One release scenario: its test-name suffix, the press depth, the two drag steps, and whether the
// panel should close.
struct ReleaseCase {
    const char* name;
    double localY;
    double firstStep;
    double lastStep;
    bool closes;
};

class PanelRelease : public testing::TestWithParam<ReleaseCase> {};

// A 600-point panel on an 844-point window sits at 844 - 600 = 244, and half its height is 300. A
// panel that does not close must spring back to 244.
TEST_P(PanelRelease, FollowsTheFlicksRestingPoint)
{
    const ReleaseCase& c = GetParam();
    PanelTransitionStage stage(QSize(390, 844));
    ViewController* panel = stage.present(new PanelScreen(600), std::make_shared<PanelTransition>());
    ASSERT_EQ(panel->view()->geometry(), QRect(0, 244, 390, 600));
    drag(panel, c.localY, c.firstStep, c.lastStep);
    ASSERT_TRUE(waitForTransitions(stage.window));
    EXPECT_EQ(stage.presented(), !c.closes);
    if (!c.closes)
        EXPECT_TRUE(TestSupport::waitUntil([&] { return panel->view()->geometry() == QRect(0, 244, 390, 600); }));
}

// The panel follows the drag (100 points down), so the release lies `localY` - 100 + 100 points
// into it; the resting point adds velocity x 0.5 s.
INSTANTIATE_TEST_SUITE_P(
    PanelTransition, PanelRelease,
    testing::Values(ReleaseCase{"BeyondHalfCloses", 200, 70, 30, true},        // 200 + 300 x 0.5 = 350 > 300
                    ReleaseCase{"ShortOfHalfSpringsBack", 200, 90, 10, false},  // 200 + 100 x 0.5 = 250
                    ReleaseCase{"ExactlyHalfSpringsBack", 150, 70, 30, false}), // 150 + 150 = 300, not beyond
    [](const testing::TestParamInfo<ReleaseCase>& info) { return std::string(info.param.name); });

// The clock is held so that the dismissal can be caught 60 ms in. The drag presses 150 points down
// and ends at 5 x 10 = 50 points per second. By the rule above, 150 + 50 x 0.5 = 175 is short of
// 300, so the caught panel returns.
TEST(PanelTransition, ADragDuringARunningDismissalOnlyPausesIt)
{
    PanelTransitionStage stage(QSize(390, 844));
    ViewController* panel = stage.present(new PanelScreen(600), std::make_shared<PanelTransition>());
    auto* dimming = static_cast<DimmPresentationController*>(panel->presentationController());
    ViewPropertyAnimator::holdClockForTesting();
    dimming->dismiss();
    ViewPropertyAnimator::advanceClockForTesting(0.06);  // 60 ms into the 0.3 s slide out
    ASSERT_TRUE(panel->isBeingDismissed());
    drag(panel, 150, 20, 5);
    ViewPropertyAnimator::releaseClockForTesting();
    ASSERT_TRUE(waitForTransitions(stage.window));
    EXPECT_TRUE(stage.presented()) << "caught and released short of half: the panel springs back";
    EXPECT_TRUE(TestSupport::waitUntil([&] { return panel->view()->geometry() == QRect(0, 244, 390, 600); }));
}

// Presenting without waiting leaves the slide-in running under the held clock. The fling presses
// 100 points down and ends at 200 x 10 = 2000 points per second. By the rule above, 100 + 2000 x
// 0.5 = 1100 is beyond 300, so the presentation is cancelled instead of completed.
TEST(PanelTransition, AFlingDownDuringTheSlideInCancelsThePresentation)
{
    PanelTransitionStage stage(QSize(390, 844));
    ViewPropertyAnimator::holdClockForTesting();
    ViewController* panel = stage.present(new PanelScreen(600), std::make_shared<PanelTransition>(), false);
    ViewPropertyAnimator::advanceClockForTesting(0.08);  // 80 ms into the 0.3 s slide in
    ASSERT_TRUE(panel->isBeingPresented());
    drag(panel, 100, 40, 200);
    ViewPropertyAnimator::releaseClockForTesting();
    ASSERT_TRUE(waitForTransitions(stage.window));
    EXPECT_FALSE(stage.presented());
    EXPECT_EQ(stage.dimmView(), nullptr) << "a cancelled presentation takes the dimming away";
    EXPECT_TRUE(stage.presenter->view()->isVisible());
}

}  // namespace
