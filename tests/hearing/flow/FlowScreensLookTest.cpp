// Offscreen pictures of every screen of the flow, walked through as a user does, in both colour
// schemes and two device sizes, saved beside the test program ("grabs") for people to look at.
#include <gtest/gtest.h>

#include "HearingFlowSupport.h"
#include "platform/device/DeviceProfile.h"
#include "engine/recorder/snmRecorder.h"
#include "hearing/FakeHearingClock.h"
#include "hearing/HearingToneOutputs.h"
#include "hearing/screens/flow/EarTestViewController.h"
#include "hearing/screens/flow/HTHeadphoneSteps.h"
#include "hearing/screens/flow/HTIntroScreens.h"
#include "hearing/screens/flow/HTQuitePlaceViewController.h"
#include "hearing/screens/flow/HTSetVolumeViewController.h"
#include "hearing/screens/flow/HTShortTutorialViewController.h"
#include "platform/audio/OfflineToneOutput.h"
#include "ui/Label.h"
#include "ui/PBAppearance.h"
#include "ui/PBStyledButton.h"

using HearingFlowSupport::FakeOutputRoute;
using HearingFlowSupport::FlowWindow;
using HearingFlowSupport::NoInputsRouteSession;

namespace {

// One run's look: a colour-scheme id given to PBAppearance and a DeviceProfile preset name; both
// go into the grab file names and into the test's name.
struct FlowLook {
    QString scheme;
    QString device;
};

class FlowScreensLook : public testing::TestWithParam<FlowLook> {
protected:
    // The device profile is set before the window is made, because the window is sized from the
    // current profile's main screen bounds; the clock and route members already exist here, as
    // they are made when the fixture is built.
    void SetUp() override
    {
        DeviceProfile::setCurrent(DeviceProfile::preset(GetParam().device));
        PBAppearance::appearance().setSchemeWithId(GetParam().scheme);
        // Every tone output the flow asks for during the run is a new OfflineToneOutput.
        HearingToneOutputs::setMakerForTesting([] { return std::make_unique<OfflineToneOutput>(); });
        AudioOutputRoute::setShared(route);
        AudioRouteSession::setShared(std::make_shared<NoInputsRouteSession>());
        // Headphones as the route's only port type, for the connect step whose button the test
        // later waits to see enabled.
        route->portTypes = {AudioOutputRoute::Headphones};
        screen = std::make_unique<FlowWindow>();
        screen->window.resize(DeviceProfile::current().mainScreenBounds().toSize());
    }

    /// Saves the window once `Screen` is on top and answers it.
    template <class Screen>
    Screen* grab(const QString& what)
    {
        // When Screen never comes on top the answer is nullptr, and nothing is saved or checked.
        auto* top = screen->waitForTop<Screen>();
        if (!top)
            return nullptr;
        // Lets the event loop run before the grab so that pending layout and painting reach the
        // picture.
        TestSupport::spin(100);
        // For example "1-intro" in the default scheme on "iPhone 12" gives
        // flow-1-intro-default-iPhone12.png; the device name is copied before its spaces are
        // removed, so the parameter itself is untouched.
        const QString name = QStringLiteral("flow-%1-%2-%3.png").arg(what, GetParam().scheme, QString(GetParam().device).remove(' '));
        EXPECT_TRUE(screen->window.grab().save(ScreenTestSupport::grabPath(name))) << name.toStdString();
        // Each grabbed screen must show a title, so any Screen passed to grab needs lblTitle().
        EXPECT_FALSE(top->lblTitle()->text().isEmpty()) << what.toStdString();
        return top;
    }

    // Installed when the fixture is built, before SetUp makes the window, so the flow sees the
    // fake clock from the start; the test moves it on by hand.
    std::shared_ptr<FakeHearingClock> clock = FakeHearingClock::install();
    std::shared_ptr<FakeOutputRoute> route = std::make_shared<FakeOutputRoute>();
    std::unique_ptr<FlowWindow> screen;
};

}  // namespace

TEST_P(FlowScreensLook, EveryStepFromTheIntroToTheLeftEar)
{
    ASSERT_TRUE(screen->present(HearTestNavigationController::hearTestInitialFlow()));
    grab<HTIntroViewController>("1-intro")->btnOption1()->click();
    grab<HTBeforeTestViewController>("2-before-test")->btnOption1()->click();
    auto* quiet = grab<HTQuitePlaceViewController>("3-quiet-place");
    ASSERT_TRUE(quiet);
    // The screen polls the meter: the meter's value is what it shows.
    snmRecorder::sharedInstance().setCalibratedValue(45);
    // A reading of 45 lets the user on, 70 holds them back and 30 lets them on again; each wait
    // lasts until the screen's polling has picked up the new value and changed the button.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return quiet->btnOption1()->isEnabled(); }));
    grab<HTQuitePlaceViewController>("3-quiet-place-ok");
    snmRecorder::sharedInstance().setCalibratedValue(70);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !quiet->btnOption1()->isEnabled(); }));
    grab<HTQuitePlaceViewController>("3-quiet-place-loud");
    snmRecorder::sharedInstance().setCalibratedValue(30);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return quiet->btnOption1()->isEnabled(); }));
    quiet->btnOption1()->click();
    auto* connect = grab<HTConnectEarphonesViewController>("4-connect");
    ASSERT_TRUE(connect);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return connect->btnOption1()->isEnabled(); }));
    connect->btnOption1()->click();
    grab<HTChooseHeadphonesTypeViewController>("5-type")->btnOption1()->click();
    grab<HTChooseInEarTypeViewController>("5-in-ear")->btnOption1()->click();
    grab<HTChooseAppleHeadphonesViewController>("5-apple");
    // The Apple step is only pictured; going back without animation returns to the in-ear choice,
    // whose second option leads to the other-headphones step instead.
    screen->flow()->popViewControllerAnimated(false);
    screen->waitForTop<HTChooseInEarTypeViewController>()->btnOption2()->click();
    auto* other = grab<HTSetOtherHeadphonesViewController>("5-other-name");
    ASSERT_TRUE(other);
    other->btnOption1()->click();
    // Two volumes give two pictures of the same step; only after 0.5 does the test tap on.
    route->setVolume(0.3f);
    grab<HTSetVolumeViewController>("6-volume-low");
    route->setVolume(0.5f);
    grab<HTSetVolumeViewController>("6-volume-ok")->btnOption1()->click();
    grab<HTShortTutorialViewController>("7-tutorial")->btnOption1()->click();
    auto* ear = grab<EarTestViewController>("8-left-ear");
    ASSERT_TRUE(ear);
    // Moves the fake clock on by 30'000 before the listening button is used.
    clock->advance(30'000);
    // Pressed with no release yet, so the next picture shows the button held down.
    emit ear->btnIHearIt()->pressed();
    grab<EarTestViewController>("8-left-ear-held");
    emit ear->btnIHearIt()->released();
    ear->pauseButton()->click();
    // The pause label counts as shown only when it is visible within the ear page's own view.
    EXPECT_TRUE(grab<EarTestViewController>("8-left-ear-paused")->pausedLabel()->isVisibleTo(ear->view()));
}

// Two schemes on two devices give four runs; the name drops spaces and dots, so the default scheme
// on iPhone 12 runs as default_iPhone12.
INSTANTIATE_TEST_SUITE_P(SchemesAndDevices, FlowScreensLook,
                         testing::Values(FlowLook{"default", "iPhone 12"}, FlowLook{"whiteScheme", "iPhone 12"},
                                         FlowLook{"default", "iPhone SE"}, FlowLook{"whiteScheme", "iPhone SE"}),
                         [](const testing::TestParamInfo<FlowLook>& info) {
                             return QString(info.param.scheme + "_" + info.param.device).remove(' ').remove('.').toStdString();
                         });
