// The reveal of the main screen on a fake main screen: the buttons and bars end as they were,
// the transition completes, also when a stage is cut short or the reveal is finished at its
// limit between two stages, and anything else appears at once.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <memory>

#include "onboarding/UniversalMainViewAnimator.h"
#include "platform/views/NavigationController.h"
#include "platform/views/TransitionContext.h"
#include "platform/views/TransitionInputGuard.h"
#include "platform/views/ViewPropertyAnimator.h"
#include "platform/views/ViewTools.h"
#include "platform/views/Window.h"
#include "support/ScreenTestSupport.h"
#include "ui/UniversalAnimationViewControllerProtocol.h"

namespace {

/// A round button, as the main screen's are: it paints a disc and leaves its corners clear.
class RoundRevealButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::darkRed);
        painter.drawEllipse(QRectF(rect()).adjusted(4, 4, -4, -4));
    }
};

/// A main screen with the five buttons, the top bar and the tab bar.
class FakeMainScreen : public ViewController, public UniversalLongAnimationViewControllerProtocol {
public:
    QWidget* btnProfiles() const override { return buttons[0]; }
    QWidget* btnRecords() const override { return buttons[1]; }
    QWidget* btnPlay() const override { return buttons[2]; }
    QWidget* btnSaveRecord() const override { return buttons[3]; }
    QWidget* btnNoiseReport() const override { return buttons[4]; }
    QWidget* animationTabBar() const override { return tabBar; }
    QWidget* vTopDark() const override { return topBar; }

    QPushButton* buttons[5] = {};
    QWidget* topBar = nullptr;
    QWidget* tabBar = nullptr;

protected:
    void loadView() override
    {
        auto* root = new QWidget;
        topBar = new QWidget(root);
        topBar->setGeometry(0, 0, 390, 100);
        tabBar = new QWidget(root);
        tabBar->setGeometry(0, 760, 390, 84);
        const QRect frames[5] = {{30, 600, 60, 60}, {110, 600, 60, 60}, {160, 560, 70, 70}, {220, 600, 60, 60}, {300, 600, 60, 60}};
        for (int i = 0; i < 5; ++i) {
            buttons[i] = new RoundRevealButton(QString::number(i), root);
            buttons[i]->setGeometry(frames[i]);
        }
        buttons[3]->setEnabled(false);  // save and report wait for a record
        buttons[4]->setEnabled(false);
        setView(root);
    }
};

/// Presents with the animator the test chooses.
class ChosenAnimator : public TransitioningDelegate {
public:
    explicit ChosenAnimator(std::shared_ptr<AnimatedTransitioning> animator) : animator_(std::move(animator)) {}
    std::shared_ptr<AnimatedTransitioning> animationControllerForPresentedController(ViewController*, ViewController*,
                                                                                     ViewController*) override
    {
        return animator_;
    }

private:
    std::shared_ptr<AnimatedTransitioning> animator_;
};

/// Runs `inner` and keeps a weak pointer to the context it gets, to see how long it lives.
class ContextWatcher : public AnimatedTransitioning {
public:
    explicit ContextWatcher(std::shared_ptr<AnimatedTransitioning> inner) : inner_(std::move(inner)) {}
    double transitionDuration(const TransitionContext& context) const override { return inner_->transitionDuration(context); }
    void animateTransition(TransitionContext& context) override
    {
        watched = context.weak_from_this();
        inner_->animateTransition(context);
    }

    std::weak_ptr<TransitionContext> watched;

private:
    std::shared_ptr<AnimatedTransitioning> inner_;
};

class MainScreenRevealTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        completions = 0;
        window = std::make_unique<Window>();
        window->resize(390, 844);
        splash = new ViewController;
        window->setRootViewController(splash);
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        window.reset();
        ScreenTestSupport::flushDeferredDeletes();
    }

    /// Presents a stack with a fake main screen; answers it.
    FakeMainScreen* present(std::shared_ptr<AnimatedTransitioning> animator)
    {
        auto* main = new FakeMainScreen;
        stack = new NavigationController;
        stack->setViewControllers({main}, false);
        stack->setTransitioningDelegate(std::make_shared<ChosenAnimator>(std::move(animator)));
        splash->presentViewController(stack, true, [this] { ++completions; });
        return main;
    }

    void expectRestored(FakeMainScreen* main)
    {
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(main->buttons[i]->isVisible()) << "button " << i;
        EXPECT_TRUE(main->buttons[0]->isEnabled());
        EXPECT_FALSE(main->buttons[3]->isEnabled()) << "save stays disabled";
        EXPECT_FALSE(main->buttons[4]->isEnabled()) << "the report stays disabled";
        EXPECT_TRUE(main->topBar->isVisible());
        EXPECT_TRUE(main->tabBar->isVisible());
        EXPECT_DOUBLE_EQ(ViewTools::alpha(main->view()), 1.0);
        EXPECT_DOUBLE_EQ(ViewTools::alpha(stack->view()), 1.0);
        EXPECT_EQ(completions, 1);
    }

    std::unique_ptr<Window> window;
    ViewController* splash = nullptr;
    NavigationController* stack = nullptr;
    int completions = 0;
};

TEST_F(MainScreenRevealTest, BothRevealsEndWithTheScreenAsItWasAndComplete)
{
    for (bool slow : {false, true}) {
        SCOPED_TRACE(slow ? "long" : "short");
        TearDown();
        SetUp();
        std::shared_ptr<UniversalMainViewAnimator> animator =
            slow ? std::make_shared<UniversalLongMainViewAnimator>() : std::make_shared<UniversalMainViewAnimator>();
        EXPECT_DOUBLE_EQ(animator->firstAnimationDuration(), slow ? 0.5 : 0.3);
        FakeMainScreen* main = present(animator);
        bool sawHiddenButtons = false;
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            sawHiddenButtons = sawHiddenButtons || (main->isViewLoaded() && main->buttons[2] && main->buttons[2]->isHidden());
            return completions == 1;
        }));
        EXPECT_TRUE(sawHiddenButtons) << "pictures stand in for the buttons while they fly";
        ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
        expectRestored(main);
    }
}

TEST_F(MainScreenRevealTest, TheButtonsStandInsShowNoSquareBehindTheirRoundPicture)
{
    // The light theme's window colour, so a square filled with it shows against anything.
    QPalette light = window->palette();
    light.setColor(QPalette::Window, Qt::white);
    window->setPalette(light);
    FakeMainScreen* main = present(std::make_shared<UniversalMainViewAnimator>());
    QList<QLabel*> standIns;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        standIns.clear();
        for (QLabel* label : window->findChildren<QLabel*>(QStringLiteral("snapshot")))
            if (!label->pixmap().isNull() && (label->size() == QSize(60, 60) || label->size() == QSize(70, 70)))
                standIns.append(label);
        return standIns.size() == 5;
    })) << "pictures stand in for the five buttons while they fly";
    for (QLabel* standIn : standIns) {
        const QImage picture = standIn->pixmap().toImage();
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << "the corner of a round button's picture is clear";
        const QPoint middle(picture.width() / 2, picture.height() / 2);
        EXPECT_EQ(qAlpha(picture.pixel(middle)), 255) << "the disc itself is drawn";
    }
    ASSERT_TRUE(TestSupport::waitUntil([&] { return completions == 1; }));
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    expectRestored(main);
}

TEST_F(MainScreenRevealTest, AStageCutShortJumpsToTheEndAndCompletes)
{
    FakeMainScreen* main = present(std::make_shared<UniversalMainViewAnimator>());
    // Another animation of the presenting view's alpha takes the property over: the first stage
    // ends before its time.
    ViewPropertyAnimator::animate(0.01, 0, TimingCurve::linear(),
                                  [&](ViewPropertyAnimator& a) { a.addAlphaAnimation(splash->view(), 1); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return completions == 1; })) << "the transition still completes";
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    expectRestored(main);
}

TEST_F(MainScreenRevealTest, ARevealFinishedAtItsLimitBetweenTwoStagesRunsItsLaterStagesAndCompletesOnce)
{
    using namespace std::chrono_literals;
    TransitionInputGuard::useManualClockForTesting();
    ViewPropertyAnimator::holdClockForTesting();
    auto reveal = std::make_shared<UniversalMainViewAnimator>();
    int stagesStarted = 0;
    reveal->setStageObserver([&](ViewPropertyAnimator&) { ++stagesStarted; });
    auto watcher = std::make_shared<ContextWatcher>(reveal);
    FakeMainScreen* main = present(watcher);
    ASSERT_EQ(stagesStarted, 1);

    // The splash fades (D/4); the ring and the dot start growing.
    ViewPropertyAnimator::advanceClockForTesting(0.1);
    ASSERT_EQ(stagesStarted, 3);
    // The main thread stalls past the limit, the reveal's 0.9 s and 3 s more.
    TransitionInputGuard::advanceClockForTesting(3900ms);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return completions == 1; })) << "the transition is finished at its limit";
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    QCoreApplication::processEvents();  // the presentation lets go of its context by now
    EXPECT_FALSE(watcher->watched.expired()) << "the stages still to run hold the context";

    // The later stages run on and end the reveal; their completion of the context does nothing.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        ViewPropertyAnimator::advanceClockForTesting(0.2);
        return watcher->watched.expired();
    })) << "the last stage lets go of the context";
    EXPECT_EQ(stagesStarted, 6);
    expectRestored(main);
}

TEST_F(MainScreenRevealTest, AnyOtherScreenAppearsAtOnce)
{
    auto* other = new ViewController;
    other->setTransitioningDelegate(std::make_shared<ChosenAnimator>(std::make_shared<UniversalMainViewAnimator>()));
    splash->presentViewController(other, true, [this] { ++completions; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return completions == 1; }));
    EXPECT_TRUE(other->view()->isVisible());
}

}  // namespace
