// The preparation steps: the volume window, headphones plugged and unplugged, and the headphones
// description each path of choices hands to the tutorial.
#include <gtest/gtest.h>

#include <QSlider>
#include <QTest>

#include <algorithm>
#include <cmath>

#include <functional>

#include "HearingFlowSupport.h"
#include "support/AppTestSupport.h"
#include "hearing/screens/flow/HTHeadphoneSteps.h"
#include "hearing/screens/flow/HTQuitePlaceViewController.h"
#include "hearing/screens/flow/HTSetVolumeViewController.h"
#include "hearing/screens/flow/HTShortTutorialViewController.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/ViewTools.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/PBAppearance.h"
#include "ui/PBStyledButton.h"
#include "ui/StyledViews.h"
#include "support/ColorContrast.h"

using HearingFlowSupport::FakeOutputRoute;
using HearingFlowSupport::FlowWindow;
using HearingFlowSupport::NoInputsRouteSession;

namespace {

// Members are built before `SetUp`, and `SetUp` then installs the fake route and the input-less
// session as the shared instances the flow reads.
class PreparationStepsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The test changes the shared fake through `route`, so `setPortTypes`, `setVolume` and
        // `setMuted` reach the open screens as signals.
        AudioOutputRoute::setShared(route);
        AudioRouteSession::setShared(std::make_shared<NoInputsRouteSession>());
        // Straight to the quiet place.
        UserDefaults::standard().setBool(true, QString::fromLatin1(HearTestNavigationController::kWhyPassedKey));
    }

    /// The flow at the connect-earphones step.
    HTConnectEarphonesViewController* openConnectStep()
    {
        // Any step that fails gives nullptr, so each caller's `ASSERT_TRUE` stops the test at the
        // first broken step.
        if (!screen.present(HearTestNavigationController::hearTestInitialFlow()))
            return nullptr;
        auto* quiet = screen.waitForTop<HTQuitePlaceViewController>();
        if (!quiet)
            return nullptr;
        // A reading of 30 is quiet (no bar turns red), which enables continue before it is
        // clicked.
        quiet->dbValueUpdated(30);
        quiet->btnOption1()->click();
        return screen.waitForTop<HTConnectEarphonesViewController>();
    }

    // Shared with `AudioOutputRoute::setShared`. The tests also write `volume` directly before a
    // screen opens, which emits nothing.
    std::shared_ptr<FakeOutputRoute> route = std::make_shared<FakeOutputRoute>();
    FlowWindow screen;
};

/// The highest contrast any drawn pixel of `field` has against the page behind it, read from a
/// grab of the whole window (the field itself is see-through).
double bestContrastOfFieldPixels(Window& window, QWidget* field)
{
    // The whole window is grabbed because the field is see-through and its own grab would not show
    // the page behind it.
    const QImage image = window.grab().toImage();
    const QRect area(field->mapTo(&window, QPoint(0, 0)), field->size());
    // The pixel 2,2 inside the field's top-left corner is taken as the page colour, so that corner
    // must carry no text.
    const QColor page = image.pixelColor(area.topLeft() + QPoint(2, 2));
    // Starts at 1, the ratio of a colour with itself, so a field that draws nothing reports 1 and
    // fails the threshold.
    double best = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, ColorContrast::ratio(image.pixelColor(x, y), page));
    return best;
}

}  // namespace

// The whole percent is truncated from the float as stored. 0.45f is stored just under 0.45, so it
// gives 44, and 0.559 gives 55, not 56. In these cases 50 through 55 are inside the window, while
// 43, 44 and 56 are outside.
TEST(VolumeWindowTest, WholePercentOfTheSinglePrecisionVolumeDecides)
{
    struct Case {
        float volume;
        int percent;
        bool inWindow;
    };
    const Case cases[] = {
        {0.45f, 44, false}, {0.5f, 50, true},    {0.55f, 55, true},  {0.559f, 55, true},
        {0.5625f, 56, false}, {0.4375f, 43, false}, {0.0f, 0, false}, {1.0f, 100, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HTSetVolumeViewController::volumePercent(c.volume), c.percent) << c.volume;
        EXPECT_EQ(HTSetVolumeViewController::isVolumeInWindow(c.volume), c.inWindow) << c.volume;
    }
    int stepsInWindow = 0;
    // Across the 17 steps of 1/16, the neighbours of 0.5 are 0.4375 (43) and 0.5625 (56), both
    // outside, so 0.5 is the only step inside.
    for (int step = 0; step <= 16; ++step)
        stepsInWindow += HTSetVolumeViewController::isVolumeInWindow(float(step * 0.0625)) ? 1 : 0;
    EXPECT_EQ(stepsInWindow, 1) << "of the hardware steps only 0.5 is inside";
}

TEST_F(PreparationStepsTest, ContinueFollowsTheHeadphonesWithinTheRouteCheck)
{
    // The remote switch makes the no-headphones option visible, which it is not by default.
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"twoEarsHearTestAvailable": true})"));
    route->setPortTypes({AudioOutputRoute::Headphones});
    HTConnectEarphonesViewController* connectStep = openConnectStep();
    ASSERT_TRUE(connectStep);
    EXPECT_TRUE(connectStep->btnOption2Container()->isVisible());
    // Continue is enabled only after the step has checked the route, hence the wait.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return connectStep->btnOption1()->isEnabled(); }));
    // While headphones are plugged, the test without headphones stays off.
    EXPECT_FALSE(connectStep->btnOption2()->isEnabled());

    // The step reads the route at each check and shows what it read at once.
    const auto nextRouteCheck = [&] {
        // Snapshots the read count and waits for the next read. The expectations after each call
        // run without a wait, so the screen must already show what that check read.
        const int reads = route->portTypeReads;
        return TestSupport::waitUntil([&] { return route->portTypeReads > reads; });
    };
    route->setPortTypes({AudioOutputRoute::Speaker});  // unplugged
    ASSERT_TRUE(nextRouteCheck());
    EXPECT_FALSE(connectStep->btnOption1()->isEnabled());
    EXPECT_TRUE(connectStep->btnOption2()->isEnabled());
    // A disabled continue is drawn at half opacity.
    EXPECT_DOUBLE_EQ(ViewTools::alpha(connectStep->btnOption1()), 0.5);

    // A Bluetooth A2DP route counts as headphones and re-enables continue.
    route->setPortTypes({AudioOutputRoute::BluetoothA2DP});
    ASSERT_TRUE(nextRouteCheck());
    EXPECT_TRUE(connectStep->btnOption1()->isEnabled());
}

// Relies on the default remote configuration, in which the switch is off.
TEST_F(PreparationStepsTest, WithoutTheRemoteSwitchTheTestWithoutHeadphonesIsNotOffered)
{
    HTConnectEarphonesViewController* connectStep = openConnectStep();
    ASSERT_TRUE(connectStep);
    EXPECT_FALSE(connectStep->btnOption2Container()->isVisible());
}

TEST_F(PreparationStepsTest, VolumeStepFollowsTheOutputVolumeAndItsSliderSetsIt)
{
    route->setPortTypes({AudioOutputRoute::Headphones});
    // Set without a signal before the flow opens, so the volume step starts at 44 percent, outside
    // the window.
    route->volume = 0.45f;
    HTConnectEarphonesViewController* connectStep = openConnectStep();
    ASSERT_TRUE(connectStep);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return connectStep->btnOption1()->isEnabled(); }));
    connectStep->btnOption1()->click();
    auto* type = screen.waitForTop<HTChooseHeadphonesTypeViewController>();
    ASSERT_TRUE(type);
    type->btnOption2()->click();  // on-ear
    auto* volume = screen.waitForTop<HTSetVolumeViewController>();
    ASSERT_TRUE(volume);
    EXPECT_FALSE(volume->btnOption1()->isEnabled());
    EXPECT_EQ(volume->stateImageName(), "warningLogo");
    EXPECT_EQ(volume->frameImageName(), "volumeTargetLogo");

    // `setVolume` emits, and the checks follow with no wait, so the screen updates synchronously
    // on the signal. 0.55 is 55 percent, inside the window.
    route->setVolume(0.55f);
    EXPECT_TRUE(volume->btnOption1()->isEnabled());
    EXPECT_EQ(volume->stateImageName(), "tickLogo");
    EXPECT_EQ(volume->frameImageName(), "volumeFrameLogo");
    // The slider counts in thousandths: 0.55 shows as 550.
    EXPECT_EQ(volume->volumeSlider()->value(), 550);

    // Muted, the output plays nothing at any volume, and the screen says so in words.
    EXPECT_FALSE(volume->mutedLabel()->isVisible());
    // Muting disables continue even though the volume is inside the window, and unmuting restores
    // it.
    route->setMuted(true);
    EXPECT_FALSE(volume->btnOption1()->isEnabled());
    EXPECT_EQ(volume->stateImageName(), "warningLogo");
    EXPECT_TRUE(volume->mutedLabel()->isVisible());
    EXPECT_EQ(volume->mutedLabel()->text(), Localization::localizedString(QStringLiteral("hearing_test.volume.muted")));
    route->setMuted(false);
    EXPECT_TRUE(volume->btnOption1()->isEnabled());
    EXPECT_FALSE(volume->mutedLabel()->isVisible());

    // Moving the slider writes back to the route: 300 becomes 0.3, which is outside the window and
    // disables continue.
    volume->volumeSlider()->setValue(300);
    EXPECT_FLOAT_EQ(route->volume, 0.3f);
    EXPECT_FALSE(volume->btnOption1()->isEnabled());
}

TEST_F(PreparationStepsTest, EachPathOfChoicesHandsItsHeadphonesToTheTutorial)
{
    struct Path {
        const char* name;
        std::function<void(FlowWindow&)> choose;
        qint32 type;
        QString otherName;
    };
    const auto click = [](PBStyledButton* button) { button->click(); };
    // Each path clicks through the choice screens. Every `waitForTop` waits for the next screen
    // before clicking on it.
    const Path paths[] = {
        {"on-ear", [&](FlowWindow& s) { click(s.waitForTop<HTChooseHeadphonesTypeViewController>()->btnOption2()); },
         HTHeadphonesDescription::OnEar, {}},
        {"AirPods Pro",
         [&](FlowWindow& s) {
             click(s.waitForTop<HTChooseHeadphonesTypeViewController>()->btnOption1());
             click(s.waitForTop<HTChooseInEarTypeViewController>()->btnOption1());
             click(s.waitForTop<HTChooseAppleHeadphonesViewController>()->btnOption1());
         },
         HTHeadphonesDescription::AirPodsPro, {}},
        {"EarPods",
         [&](FlowWindow& s) {
             click(s.waitForTop<HTChooseHeadphonesTypeViewController>()->btnOption1());
             click(s.waitForTop<HTChooseInEarTypeViewController>()->btnOption1());
             click(s.waitForTop<HTChooseAppleHeadphonesViewController>()->btnOption3());
         },
         HTHeadphonesDescription::EarPods, {}},
        {"other, named",
         [&](FlowWindow& s) {
             click(s.waitForTop<HTChooseHeadphonesTypeViewController>()->btnOption1());
             click(s.waitForTop<HTChooseInEarTypeViewController>()->btnOption2());
             auto* name = s.waitForTop<HTSetOtherHeadphonesViewController>();
             name->tfHeadphonesName()->setText(QStringLiteral("Studio 7"));
             click(name->btnOption1());
         },
         HTHeadphonesDescription::Other, QStringLiteral("Studio 7")},
        {"other, unnamed",
         [&](FlowWindow& s) {
             click(s.waitForTop<HTChooseHeadphonesTypeViewController>()->btnOption1());
             click(s.waitForTop<HTChooseInEarTypeViewController>()->btnOption2());
             // Continuing with an empty name still yields Other, with a null name.
             click(s.waitForTop<HTSetOtherHeadphonesViewController>()->btnOption1());
         },
         HTHeadphonesDescription::Other, QString()},
    };
    route->setPortTypes({AudioOutputRoute::Headphones});
    // 0.5 is the one hardware step inside the window, so the volume step's continue works on every
    // path.
    route->volume = 0.5f;
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        // Every path opens a fresh flow in the same window. The previous flow is closed at the end
        // of the loop.
        HTConnectEarphonesViewController* connectStep = openConnectStep();
        ASSERT_TRUE(connectStep);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return connectStep->btnOption1()->isEnabled(); }));
        connectStep->btnOption1()->click();
        path.choose(screen);
        auto* volume = screen.waitForTop<HTSetVolumeViewController>();
        ASSERT_TRUE(volume);
        volume->btnOption1()->click();
        auto* tutorial = screen.waitForTop<HTShortTutorialViewController>();
        ASSERT_TRUE(tutorial);
        ASSERT_TRUE(tutorial->headphonesDescription());
        EXPECT_EQ(tutorial->headphonesDescription()->headphoneType(), path.type);
        EXPECT_EQ(tutorial->headphonesDescription()->otherName(), path.otherName);
        EXPECT_FALSE(tutorial->ivLogo()->isHidden());
        // The next path's `present` succeeds only once nothing is presented, hence the wait after
        // closing.
        screen.flow()->closeHearingTest();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !screen.root->presentedViewController(); }));
    }
}

// Without headphones the flow skips the type choices and goes straight from the connect step to
// the volume step. The tutorial then gets NoHeadphones, hides its logo, and opens its text with
// the both-ears preparation description.
TEST_F(PreparationStepsTest, WithoutHeadphonesTheTutorialExplainsTheBothEarsTest)
{
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"twoEarsHearTestAvailable": true})"));
    HTConnectEarphonesViewController* connectStep = openConnectStep();
    ASSERT_TRUE(connectStep);
    // With the fixture's default speaker route, only the no-headphones option becomes enabled.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return connectStep->btnOption2()->isEnabled(); }));
    connectStep->btnOption2()->click();
    auto* volume = screen.waitForTop<HTSetVolumeViewController>();
    ASSERT_TRUE(volume);
    volume->btnOption1()->click();
    auto* tutorial = screen.waitForTop<HTShortTutorialViewController>();
    ASSERT_TRUE(tutorial);
    EXPECT_EQ(tutorial->headphonesDescription()->headphoneType(), HTHeadphonesDescription::NoHeadphones);
    EXPECT_TRUE(tutorial->ivLogo()->isHidden());
    EXPECT_TRUE(tutorial->lblDescription()->text().startsWith(
        Localization::localizedString(QStringLiteral("hearing_test.two_ears_test.test_preparing.additional_description"))));
}

TEST_F(PreparationStepsTest, TypedHeadphonesNameIsReadableInBothSchemesAndFollowsASchemeChange)
{
    // The light scheme is set before the screen opens, so the first pass checks the colours the
    // screen was built with.
    PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(PBAppearance::kWhiteSchemeId));
    route->setPortTypes({AudioOutputRoute::Headphones});
    HTConnectEarphonesViewController* connectStep = openConnectStep();
    ASSERT_TRUE(connectStep);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return connectStep->btnOption1()->isEnabled(); }));
    connectStep->btnOption1()->click();
    screen.waitForTop<HTChooseHeadphonesTypeViewController>()->btnOption1()->click();
    screen.waitForTop<HTChooseInEarTypeViewController>()->btnOption2()->click();
    auto* other = screen.waitForTop<HTSetOtherHeadphonesViewController>();
    ASSERT_TRUE(other);
    QLineEdit* field = other->tfHeadphonesName();
    field->setFocus();
    // Wide glyphs give the contrast scan many drawn pixels to find.
    QTest::keyClicks(field, QStringLiteral("WWWWWW"));
    ASSERT_EQ(field->text(), QStringLiteral("WWWWWW"));
    field->clearFocus();  // no caret in the grab: only the typed text is drawn

    // Opened in the light scheme, then switched while the screen is shown, and back.
    for (const char* scheme : {PBAppearance::kWhiteSchemeId, PBAppearance::kDefaultSchemeId, PBAppearance::kWhiteSchemeId}) {
        SCOPED_TRACE(scheme);
        PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(scheme));
        // The repaint after a scheme change may lag, so the check is retried. A failure prints the
        // last contrast measured.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return bestContrastOfFieldPixels(screen.window, field) >= 4.5; }))
            << bestContrastOfFieldPixels(screen.window, field);
    }
}
