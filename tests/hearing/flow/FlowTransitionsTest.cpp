// The flow's own transitions: which change gets which animator, what stands where part-way
// (the animation held at known points), what is left once it ends or is cut short, and pictures
// of the frames part-way in both colour schemes and two device sizes.
#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

#include "HearingFlowSupport.h"
#include "platform/device/DeviceProfile.h"
#include "engine/recorder/snmRecorder.h"
#include "hearing/screens/flow/EarTestViewController.h"
#include "hearing/screens/flow/HTHeadphoneSteps.h"
#include "hearing/screens/flow/HTIntroScreens.h"
#include "hearing/screens/flow/HTQuitePlaceTransitionAnimator.h"
#include "hearing/screens/flow/HTQuitePlaceViewController.h"
#include "hearing/screens/flow/HTSetVolumeViewController.h"
#include "hearing/screens/flow/HTShortTutorialViewController.h"
#include "hearing/screens/flow/HTTopStepBarTransitionAnimator.h"
#include "hearing/screens/flow/HearTestStepBars.h"
#include "hearing/screens/results/HTBetweenEarsScreens.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/ViewPropertyAnimator.h"
#include "platform/views/ViewTools.h"
#include "ui/ColorPalette.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/PBAppearance.h"
#include "ui/PBStyledButton.h"
#include "ui/RefreshColorScheme.h"
#include "ui/StyledViews.h"

using HearingFlowSupport::FakeOutputRoute;
using HearingFlowSupport::FlowWindow;
using HearingFlowSupport::NoInputsRouteSession;

namespace {

// The kind of animator a push gets; None stands for a null animator.
enum class Chosen { None, StepBar, QuietPlace };

// Asks the flow for the animator of a push from one screen to the other and sorts it by kind,
// trying the quiet-place animator first; any other non-null kind fails the test and is reported as
// None.
Chosen chosenFor(HearTestNavigationController& flow, ViewController* from, ViewController* to)
{
    const auto animator = flow.animationControllerForOperation(&flow, NavigationOperation::Push, from, to);
    // The flow must keep what it hands out, since holdRunningAnimation later finds the running
    // transition only through animator().
    EXPECT_EQ(animator, flow.animator()) << "the container keeps what it hands out";
    if (std::dynamic_pointer_cast<HTQuitePlaceTransitionAnimator>(animator))
        return Chosen::QuietPlace;
    if (std::dynamic_pointer_cast<HTTopStepBarTransitionAnimator>(animator))
        return Chosen::StepBar;
    EXPECT_FALSE(animator) << "an animator of another kind";
    return Chosen::None;
}

// The flow shown in a window, started on the before-the-test page or on the quiet-place check,
// with a quiet room so that the check lets the user on.
class FlowTransitions : public testing::Test {
protected:
    // No device or scheme is set here, so the window takes the size of whatever profile is
    // current; a meter reading of 30 is quiet enough for the check to enable its button.
    void SetUp() override
    {
        AudioOutputRoute::setShared(std::make_shared<FakeOutputRoute>());
        AudioRouteSession::setShared(std::make_shared<NoInputsRouteSession>());
        snmRecorder::sharedInstance().setCalibratedValue(30);
        screen = std::make_unique<FlowWindow>();
        screen->window.resize(DeviceProfile::current().mainScreenBounds().toSize());
    }

    // With the intro marked passed and the why step not passed, the first screen is
    // before-the-test, as the scene table in the container tests shows; the why flag itself is
    // left as it stands.
    HTBeforeTestViewController* showBeforeTest()
    {
        UserDefaults::standard().setBool(true, QString::fromLatin1(HearTestNavigationController::kIntroPassedKey));
        if (!screen->present(HearTestNavigationController::hearTestInitialFlow()))
            return nullptr;
        return screen->waitForTop<HTBeforeTestViewController>();
    }
    // Marking the why step passed starts the flow on the quiet-place check whatever the intro flag
    // says; the result of the wait for the enabled button is ignored, so a check that never
    // enables is still returned.
    HTQuitePlaceViewController* showQuietPlace()
    {
        UserDefaults::standard().setBool(true, QString::fromLatin1(HearTestNavigationController::kWhyPassedKey));
        if (!screen->present(HearTestNavigationController::hearTestInitialFlow()))
            return nullptr;
        auto* check = screen->waitForTop<HTQuitePlaceViewController>();
        if (check)
            TestSupport::waitUntil([&] { return check->btnOption1()->isEnabled(); });
        return check;
    }

    /// The running transition's animation, held where it is.
    template <class Animator>
    std::shared_ptr<ViewPropertyAnimator> holdRunningAnimation()
    {
        auto animator = std::dynamic_pointer_cast<Animator>(screen->flow()->animator());
        if (!animator || !animator->propertyAnimator())
            return nullptr;
        animator->propertyAnimator()->pauseAnimation();
        return animator->propertyAnimator();
    }

    // The flow's content area, found by object name; positions in these tests are compared in its
    // coordinates.
    QWidget* content() const { return screen->flow()->view()->findChild<QWidget*>(QStringLiteral("navigationContent")); }
    QList<QWidget*> named(const char* name) const
    {
        QList<QWidget*> found;
        for (QWidget* widget : QApplication::allWidgets())
            if (widget->objectName() == QLatin1String(name))
                found.append(widget);
        return found;
    }

    std::unique_ptr<FlowWindow> screen;
};

}  // namespace

TEST(FlowTransitionChoice, EachPairOfScreensGetsItsAnimator)
{
    HearTestNavigationController flow;
    HTIntroViewController intro;
    HTBeforeTestViewController before;
    HTQuitePlaceViewController quietPlace;
    HTConnectEarphonesViewController connect;
    HTChooseHeadphonesTypeViewController type;
    HTChooseInEarTypeViewController inEar;
    HTSetVolumeViewController volume;
    HTShortTutorialViewController tutorial;
    LeftEarTestViewController leftEar;
    LetsTestRightEarViewController betweenEars;
    struct Case {
        const char* what;
        ViewController* from;
        ViewController* to;
        Chosen chosen;
    };
    // A fresh, unshown flow decides each pair: only the step into the quiet place gets the
    // flying-icons animator; intro to before-the-test, back from the quiet place and into the
    // first ear test get none; every other pair listed gets the step-bar slide, going back
    // included.
    const Case cases[] = {
        {"before the test -> quiet place", &before, &quietPlace, Chosen::QuietPlace},
        {"back from the quiet place", &quietPlace, &before, Chosen::None},
        {"intro -> before the test", &intro, &before, Chosen::None},
        {"quiet place -> connect", &quietPlace, &connect, Chosen::StepBar},
        {"type -> in-ear kind (same step)", &type, &inEar, Chosen::StepBar},
        {"back from the in-ear kind", &inEar, &type, Chosen::StepBar},
        {"volume -> tutorial", &volume, &tutorial, Chosen::StepBar},
        {"tutorial -> first ear test", &tutorial, &leftEar, Chosen::None},
        {"left ear -> between the ears", &leftEar, &betweenEars, Chosen::StepBar},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chosenFor(flow, c.from, c.to), c.chosen) << c.what;
}

TEST_F(FlowTransitions, TheStepBarStaysWhileThePageSlidesInAndEverythingIsBackAtTheEnd)
{
    HTQuitePlaceViewController* check = showQuietPlace();
    ASSERT_TRUE(check);
    QWidget* oldBar = check->vStepBarContainer();
    // Measured before the tap, in content coordinates, so the pictures can be checked against
    // where the real bar stood.
    const QRect oldBarOnScreen = ViewTools::convertRect(oldBar->rect(), oldBar, content());
    check->btnOption1()->click();
    auto* connect = screen->topAs<HTConnectEarphonesViewController>();
    ASSERT_TRUE(connect);
    // Caught straight after the tap and held, so the fractions below are set by hand rather than
    // by time.
    auto animation = holdRunningAnimation<HTTopStepBarTransitionAnimator>();
    ASSERT_TRUE(animation);

    const QList<QWidget*> oldPicture = named("oldStepBarPicture");
    ASSERT_EQ(oldPicture.size(), 1);
    ASSERT_EQ(named("newStepBarPicture").size(), 1);
    const int width = content()->width();
    // At fraction p the old bar's picture has alpha 1 - p and the new page's left edge sits at
    // width × (1 - p); with a content width of 400, a quarter of the way gives alpha 0.75 and x
    // 300. Both real bars stay hidden while the two pictures stand over the old bar's place.
    for (const double part : {0.0, 0.25, 0.5, 0.75}) {
        animation->setFractionComplete(part);
        EXPECT_EQ(oldPicture.first()->geometry(), oldBarOnScreen) << part;
        EXPECT_EQ(named("newStepBarPicture").first()->geometry(), oldBarOnScreen) << "the bars sit at the same place";
        EXPECT_NEAR(ViewTools::alpha(oldPicture.first()), 1.0 - part, 0.01) << part;
        EXPECT_NEAR(connect->view()->x(), width * (1.0 - part), 1.0) << "the page slides in from the right";
        EXPECT_TRUE(oldBar->isHidden());
        EXPECT_TRUE(connect->vStepBarContainer()->isHidden());
    }
    // Even part-way the page underneath has not moved its bar: it is still at the spot measured
    // before the tap.
    EXPECT_EQ(ViewTools::convertRect(oldBar->rect(), oldBar, content()), oldBarOnScreen) << "the page below keeps its room";

    // Resumes to the end; once transitions settle the pictures are gone, both real bars are shown
    // again, the new page fills the content area and the old page is hidden.
    animation->continueAnimation(1.0);
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(screen->window));
    EXPECT_TRUE(named("oldStepBarPicture").isEmpty());
    EXPECT_TRUE(named("newStepBarPicture").isEmpty());
    EXPECT_FALSE(oldBar->isHidden());
    EXPECT_FALSE(connect->vStepBarContainer()->isHidden());
    EXPECT_EQ(connect->view()->geometry(), content()->rect());
    EXPECT_FALSE(check->view()->isVisible());
}

TEST_F(FlowTransitions, ThePreparationIconsFlyIntoTheStepBarWhileTheTextsLeave)
{
    HTBeforeTestViewController* before = showBeforeTest();
    ASSERT_TRUE(before);
    const QRect titleFrame = before->lblTitle()->geometry();
    const int pageHeight = before->view()->height();
    before->btnOption1()->click();
    auto* check = screen->topAs<HTQuitePlaceViewController>();
    ASSERT_TRUE(check);
    auto animation = holdRunningAnimation<HTQuitePlaceTransitionAnimator>();
    ASSERT_TRUE(animation);

    // In the order they were made: copy i stands for icon i + 1.
    const QList<QWidget*> copies = content()->findChildren<QWidget*>(QStringLiteral("flyingIcon"), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(copies.size(), HTQuitePlaceTransitionAnimator::kIconCount);
    for (int i = 1; i <= 4; ++i)
        EXPECT_DOUBLE_EQ(ViewTools::alpha(before->ivOption(i)), 0.0) << "icon " << i << " is hidden behind its copy";
    // While the icons fly, the quiet-place page has a fully transparent background, so the page
    // behind shows through.
    EXPECT_EQ(RefreshColorScheme::backgroundColor(check->view()).resolved().alpha(), 0) << "the check's page is see-through";

    // Part-way: the texts' keyframe ends at a half, the icons' at 0.85, the new bar's starts
    // there, and the new title and gauge fade in over the second half.
    struct Sample {
        double part;
        double titleLift;   // of the page height
        double buttonAlpha;
        double newTitleAlpha;
        double newBarAlpha;
    };
    // The numbers follow straight-line keyframes: the texts lift by the page height and fade over
    // 0 to 0.5, so 0.25 gives half of each; the new title and gauge fade in over 0.5 to 1, so 0.75
    // gives 0.5 and 0.925 gives 0.85; the bar fades in over 0.85 to 1, so 0.925 gives 0.075 / 0.15
    // = 0.5.
    for (const Sample& s : {Sample{0.25, 0.5, 0.5, 0.0, 0.0}, Sample{0.5, 1.0, 0.0, 0.0, 0.0}, Sample{0.75, 1.0, 0.0, 0.5, 0.0},
                            Sample{0.925, 1.0, 0.0, 0.85, 0.5}}) {
        animation->setFractionComplete(s.part);
        EXPECT_NEAR(before->lblTitle()->y(), titleFrame.y() - s.titleLift * pageHeight, 1.0) << s.part;
        EXPECT_NEAR(ViewTools::alpha(before->btnOption1()), s.buttonAlpha, 0.01) << s.part;
        EXPECT_NEAR(ViewTools::alpha(check->lblTitle()), s.newTitleAlpha, 0.01) << s.part;
        EXPECT_NEAR(ViewTools::alpha(check->vGaugeContainer()), s.newTitleAlpha, 0.01) << s.part;
        EXPECT_NEAR(ViewTools::alpha(check->vStepBarContainer()), s.newBarAlpha, 0.01) << s.part;
    }

    // From 0.85 on the copies rest on the bar's circles.
    animation->setFractionComplete(0.85);
    QWidget* bar = check->vStepBarContainer();
    const double barCentreY = QRectF(ViewTools::convertRect(bar->rect(), bar, content())).center().y();
    // With w an icon's width and W the content width, copy i is centred at w/2 + 24 + i × (w +
    // gap), where gap = (W - 48 - 4w) / 3 spreads four icons evenly between 24-wide margins; with
    // W = 400 and w = 64 the gap is 32 and the centres are 56, 152, 248 and 344.
    const double w = before->ivOption(1)->width();
    const double W = content()->width();
    for (int i = 0; i < copies.size(); ++i) {
        const QPointF centre = QRectF(copies.at(i)->geometry()).center();
        EXPECT_NEAR(centre.x(), w / 2 + 24 + i * (w + (W - 48 - 4 * w) / 3), 1.0) << "copy " << i;
        EXPECT_NEAR(centre.y(), barCentreY, 1.0) << "copy " << i;
        // Fails the test when the check's step controller is not the step-bar kind, since the
        // circles are read from it.
        auto* stepBar = dynamic_cast<HTStepBarViewController*>(check->stepViewController());
        ASSERT_TRUE(stepBar);
        QWidget* circle = stepBar->ivStep(i + 1);
        // The looser 1.5 allows for rounding in two conversions: each copy must also land on the
        // bar's own circle i + 1, not only on the computed place.
        EXPECT_NEAR(centre.x(), QRectF(ViewTools::convertRect(circle->rect(), circle, content())).center().x(), 1.5)
            << "copy " << i << " covers circle " << i + 1;
    }

    // Everything the transition changed ends restored: the copies are gone, the check's background
    // is back to the palette's default and its parts are fully opaque.
    animation->continueAnimation(1.0);
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(screen->window));
    EXPECT_TRUE(named("flyingIcon").isEmpty());
    EXPECT_EQ(RefreshColorScheme::backgroundColor(check->view()).resolved(), ColorPalette::defaultBackground().resolved());
    for (QWidget* part : {static_cast<QWidget*>(check->lblTitle()), check->vGaugeContainer(), check->vStepBarContainer()})
        EXPECT_DOUBLE_EQ(ViewTools::alpha(part), 1.0);
    // The page left behind is whole again for the way back.
    EXPECT_EQ(before->lblTitle()->geometry(), titleFrame);
    for (int i = 1; i <= 4; ++i)
        EXPECT_DOUBLE_EQ(ViewTools::alpha(before->ivOption(i)), 1.0);
    EXPECT_DOUBLE_EQ(ViewTools::alpha(before->btnOption1()), 1.0);

    screen->flow()->popViewControllerAnimated(true);
    EXPECT_FALSE(screen->flow()->animator()) << "the way back is the plain slide";
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(screen->window));
    // Once the pop has settled, the before-the-test page is on top again.
    EXPECT_EQ(screen->top(), before);
}

TEST_F(FlowTransitions, ClosingTheFlowMidTransitionLeavesNothingBehind)
{
    // Each round starts from a new window, the old one being destroyed when screen is replaced.
    // The why flag is cleared first so showBeforeTest starts on before-the-test; showQuietPlace
    // sets it again. True taps from before-the-test into the check, false taps from the check to
    // the connect step.
    for (const bool intoQuietPlace : {true, false}) {
        screen = std::make_unique<FlowWindow>();
        UserDefaults::standard().setBool(false, QString::fromLatin1(HearTestNavigationController::kWhyPassedKey));
        HTBaseIntroViewController* first = intoQuietPlace ? static_cast<HTBaseIntroViewController*>(showBeforeTest())
                                                          : static_cast<HTBaseIntroViewController*>(showQuietPlace());
        ASSERT_TRUE(first);
        first->btnOption1()->click();
        // The tap must have started a transition with an animator, or the close would not come
        // mid-way.
        ASSERT_TRUE(screen->flow()->isTransitioning());
        // Weak and guarded pointers only watch, letting the test see the animator and the flow go
        // away without keeping either alive.
        std::weak_ptr<AnimatedTransitioning> animator = screen->flow()->animator();
        ASSERT_FALSE(animator.expired());
        QPointer<HearTestNavigationController> flow = screen->flow();
        flow->closeHearingTest();
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            // Deferred deletions are flushed on every poll, so objects whose deletion was put off
            // can go during the wait.
            ScreenTestSupport::flushDeferredDeletes();
            return !flow && animator.expired();
        })) << "into the quiet place " << intoQuietPlace;
        EXPECT_TRUE(named("flyingIcon").isEmpty());
        EXPECT_TRUE(named("oldStepBarPicture").isEmpty());
        EXPECT_TRUE(named("newStepBarPicture").isEmpty());
    }
}

namespace {

struct TransitionLook {
    QString scheme;
    QString device;
};

// Adds a scheme and a device to the fixture above; both are set before FlowTransitions::SetUp, so
// the window takes the preset's size.
class FlowTransitionsLook : public FlowTransitions, public testing::WithParamInterface<TransitionLook> {
protected:
    void SetUp() override
    {
        DeviceProfile::setCurrent(DeviceProfile::preset(GetParam().device));
        PBAppearance::appearance().setSchemeWithId(GetParam().scheme);
        FlowTransitions::SetUp();
    }

    // The fraction goes into the name as a whole percentage: quiet-place at 0.3 in the white
    // scheme on iPhone SE becomes transition-quiet-place-30-whiteScheme-iPhoneSE.png.
    void grabAt(const std::shared_ptr<ViewPropertyAnimator>& animation, double part, const QString& what)
    {
        animation->setFractionComplete(part);
        // Lets the event loop repaint at the new fraction before the grab.
        TestSupport::spin(50);
        const QString name = QStringLiteral("transition-%1-%2-%3-%4.png")
                                 .arg(what, QString::number(int(part * 100)), GetParam().scheme, QString(GetParam().device).remove(' '));
        EXPECT_TRUE(screen->window.grab().save(ScreenTestSupport::grabPath(name))) << name.toStdString();
    }
};

}  // namespace

TEST_P(FlowTransitionsLook, FramesPartWayThroughBothTransitions)
{
    ASSERT_TRUE(showBeforeTest());
    screen->topAs<HTBeforeTestViewController>()->btnOption1()->click();
    // The quiet-place transition is pictured at 0.3 and 0.7, then let finish; the check must
    // enable its button before the step-bar transition can start from it.
    auto flying = holdRunningAnimation<HTQuitePlaceTransitionAnimator>();
    ASSERT_TRUE(flying);
    for (const double part : {0.3, 0.7})
        grabAt(flying, part, QStringLiteral("quiet-place"));
    flying->continueAnimation(1.0);
    auto* check = screen->waitForTop<HTQuitePlaceViewController>();
    ASSERT_TRUE(check);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return check->btnOption1()->isEnabled(); }));

    check->btnOption1()->click();
    // The step-bar slide is held and pictured once, half-way.
    auto sliding = holdRunningAnimation<HTTopStepBarTransitionAnimator>();
    ASSERT_TRUE(sliding);
    grabAt(sliding, 0.5, QStringLiteral("step-bar"));
    sliding->continueAnimation(1.0);
    EXPECT_TRUE(screen->waitForTop<HTConnectEarphonesViewController>());
}

// The same four runs as the screen pictures: two schemes on two devices.
INSTANTIATE_TEST_SUITE_P(SchemesAndDevices, FlowTransitionsLook,
                         testing::Values(TransitionLook{"default", "iPhone 12"}, TransitionLook{"whiteScheme", "iPhone 12"},
                                         TransitionLook{"default", "iPhone SE"}, TransitionLook{"whiteScheme", "iPhone SE"}),
                         [](const testing::TestParamInfo<TransitionLook>& info) {
                             return QString(info.param.scheme + "_" + info.param.device).remove(' ').remove('.').toStdString();
                         });
