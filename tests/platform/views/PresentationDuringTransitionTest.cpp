// What happens while a screen slides or fades in or out: a presentation asked for meanwhile
// waits and then goes on, the user's clicks and keys are ignored, a transition that never ends
// is finished at its limit, and the keyboard reaches only the screen in front.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "RecordingController.h"
#include "platform/views/TransitionContext.h"
#include "platform/views/TransitionInputGuard.h"
#include "platform/views/Transitioning.h"
#include "platform/views/ViewPropertyAnimator.h"
#include "platform/views/ViewTools.h"
#include "platform/views/Window.h"
#include "support/ScreenTestSupport.h"

using namespace ScreenTestSupport;

namespace {

/// A screen with buttons that count their clicks.
class ButtonsScreen : public ViewController {
public:
    // Only the count is kept here. The buttons are made when the view is loaded, so the buttons
    // list stays empty until then.
    explicit ButtonsScreen(int buttonCount) : buttonCount_(buttonCount) {}
    QList<QPushButton*> buttons;
    // Counts each clicked signal, whether it came from a mouse click or from Space on a focused
    // button.
    int clicks = 0;

protected:
    void loadView() override
    {
        auto* root = new QWidget;
        auto* column = new QVBoxLayout(root);
        for (int i = 0; i < buttonCount_; ++i) {
            auto* button = new QPushButton(QStringLiteral("Button %1").arg(i), root);
            // StrongFocus lets both Tab and clicks give a button the focus, which the keyboard
            // test needs.
            button->setFocusPolicy(Qt::StrongFocus);
            QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
            column->addWidget(button);
            buttons.append(button);
        }
        setView(root);
    }

private:
    int buttonCount_;
};

// Shared setup: a 390 by 844 window showing root screen "A", which logs into log. log is declared
// before window, so it is destroyed after it and any logging while the window is torn down still
// finds the list.
struct TransitionStage {
    QStringList log;
    Window window;
    RecordingController* root;

    TransitionStage()
    {
        window.resize(390, 844);
        root = new RecordingController("A", &log);
        window.setRootViewController(root);
        window.makeKeyAndVisible();
    }
};

// Clicks the middle of the widget, so the press lands on the widget itself.
void clickWithMouse(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

// Slides the screen in from below and stops half way: the transition never completes.
class HalfWayAnimator : public AnimatedTransitioning {
public:
    // The 0.2 s returned here is part of the input guard's limit tested below: 0.2 s plus 3 s.
    double transitionDuration(const TransitionContext&) const override { return 0.2; }
    // Puts the arriving view one full height below its final frame, then pauses the slide half
    // way. completeTransition is never called here, so the transition stays open until something
    // else ends it.
    void animateTransition(TransitionContext& context) override
    {
        QWidget* view = context.viewForKey(TransitionContext::Key::To);
        const QRect shown = context.finalFrameForViewController(context.viewControllerForKey(TransitionContext::Key::To));
        ViewTools::addSubview(context.containerView(), view);
        view->setGeometry(shown.translated(0, shown.height()));
        // The animator is kept in a member so that it lives as long as this transitioning object,
        // not only for this call.
        slide_ = std::make_shared<ViewPropertyAnimator>(0.2, TimingCurve::linear());
        slide_->addFrameAnimation(view, shown);
        slide_->pauseAnimation();
        // With the animation paused at a fraction of 0.5, a final frame at y 0 and 844 tall, which
        // starts at y 844, is held at y 422.
        slide_->setFractionComplete(0.5);
    }

private:
    std::shared_ptr<ViewPropertyAnimator> slide_;
};

class HalfWayDelegate : public TransitioningDelegate {
public:
    // A new HalfWayAnimator is made for each presentation; the controllers passed in are not
    // looked at.
    std::shared_ptr<AnimatedTransitioning> animationControllerForPresentedController(ViewController*, ViewController*,
                                                                                     ViewController*) override
    {
        return std::make_shared<HalfWayAnimator>();
    }
};

}  // namespace

// Run twice, each time with a fresh stage. First the presenter is still arriving; then the screen
// it had presented is still leaving.
TEST(PresentationDuringTransition, APresentationAskedForWhileAScreenMovesFollowsOnceItHasStopped)
{
    enum class Moving { PresenterArrives, PresentedScreenLeaves };
    for (const Moving moving : {Moving::PresenterArrives, Moving::PresentedScreenLeaves}) {
        TransitionStage stage;
        auto* b = new RecordingController("B", &stage.log);
        auto* question = new RecordingController("Question", &stage.log);
        ViewController* presenter = nullptr;
        if (moving == Moving::PresenterArrives) {
            stage.root->presentViewController(b, true);
            ASSERT_TRUE(b->isBeingPresented());
            presenter = b;
        } else {
            // B is shown at once and then dismissed with an animation, so that it is in the middle
            // of leaving when the question is asked.
            stage.root->presentViewController(b, false);
            b->dismissViewControllerAnimated(true);
            ASSERT_TRUE(b->isBeingDismissed());
            // While B leaves, the root is the screen asked to present the question.
            presenter = stage.root;
        }
        bool completed = false;
        bool refused = false;
        QObject::connect(question, &ViewController::presentationRefused, [&] { refused = true; });
        presenter->presentViewController(question, true, [&] { completed = true; });
        // The request is held back, not refused: for now nothing presents the question.
        EXPECT_EQ(question->presentingViewController(), nullptr) << "nothing is presented over a moving screen";
        ASSERT_TRUE(TestSupport::waitUntil([&] { return completed; })) << "the question is not lost";
        EXPECT_FALSE(refused);
        EXPECT_EQ(question->presentingViewController(), presenter);
        // The held-back request was carried out, and the question finished appearing before its
        // completion ran.
        EXPECT_EQ(question->appearanceState(), ViewController::AppearanceState::Appeared);
    }
}

TEST(PresentationDuringTransition, AQuestionWhosePresenterWentAwayIsShownOnTheScreenInFront)
{
    TransitionStage stage;
    auto* leaving = new RecordingController("B", &stage.log);
    stage.root->presentViewController(leaving, true);
    ASSERT_TRUE(leaving->isBeingPresented());
    auto* question = new RecordingController("Question", &stage.log);
    bool completed = false;
    bool refused = false;
    QObject::connect(question, &ViewController::presentationRefused, [&] { refused = true; });
    leaving->presentViewController(question, true, [&] { completed = true; });
    ASSERT_EQ(question->presentingViewController(), nullptr) << "it waits for the arriving screen";

    // The presenter is destroyed while it is still arriving, so the held-back question has to find
    // another screen that can present it.
    delete leaving;  // gone half way in
    // Waiting for either outcome lets the failure message tell a refusal apart from a question
    // that was never shown.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return completed || refused; })) << "the question is not dropped";
    EXPECT_FALSE(refused);
    EXPECT_EQ(question->presentingViewController(), stage.root) << "the screen in front asks it instead";
    EXPECT_EQ(question->appearanceState(), ViewController::AppearanceState::Appeared);
}

TEST(PresentationDuringTransition, ARefusedPresentationSaysSo)
{
    TransitionStage stage;
    stage.root->presentViewController(new RecordingController("B", &stage.log), false);
    // C is given the window as its QObject parent, so it is freed with the window even though the
    // refused presentation never takes it.
    auto* refusedScreen = new RecordingController("C", &stage.log, &stage.window);
    bool refused = false;
    QObject::connect(refusedScreen, &ViewController::presentationRefused, [&] { refused = true; });
    // The root already presents B, which has settled, so this second presentation from the root is
    // refused and presentationRefused is emitted.
    stage.root->presentViewController(refusedScreen, false);
    EXPECT_TRUE(refused) << "the root already shows a settled screen";
}

TEST(PresentationDuringTransition, ClicksAndKeysOnAnArrivingScreenAreIgnored)
{
    TransitionStage stage;
    auto* arriving = new ButtonsScreen(1);
    stage.root->presentViewController(arriving, true);
    ASSERT_TRUE(arriving->isBeingPresented());
    QPushButton* button = arriving->buttons.first();
    // The focus is put on the button so that the Space key below is sent to it.
    button->setFocus();
    clickWithMouse(button);
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(arriving->clicks, 0) << "a step still arriving takes no input";

    // Once the transitions have finished, the same button takes clicks again.
    ASSERT_TRUE(waitForTransitions(stage.window));
    clickWithMouse(button);
    EXPECT_EQ(arriving->clicks, 1) << "once it has arrived it does";
}

TEST(PresentationDuringTransition, ATransitionStoppedHalfWayIsFinishedAtItsLimitAndTheScreenCanBeClosed)
{
    using namespace std::chrono_literals;
    // A manual clock lets the test reach the limit by advancing time instead of waiting 3.2 s. It
    // is switched on before the presentation starts.
    TransitionInputGuard::useManualClockForTesting();
    TransitionStage stage;
    auto* stuck = new ButtonsScreen(1);
    stuck->setTransitioningDelegate(std::make_shared<HalfWayDelegate>());
    stage.root->presentViewController(stuck, true);
    ASSERT_TRUE(stuck->isBeingPresented());
    QPushButton* button = stuck->buttons.first();

    // The limit is the transition's own 0.2 s and 3 s more.
    TransitionInputGuard::advanceClockForTesting(3199ms);
    clickWithMouse(button);
    EXPECT_EQ(stuck->clicks, 0) << "input is held back until the limit";
    EXPECT_TRUE(stuck->isBeingPresented());

    // The extra millisecond reaches exactly 3200 ms, so the guard finishes the transition that the
    // half-way animator left open.
    TransitionInputGuard::advanceClockForTesting(1ms);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !stuck->isBeingPresented(); })) << "the transition is finished at its limit";
    EXPECT_EQ(stuck->appearanceState(), ViewController::AppearanceState::Appeared);
    QWidget* shown = stuck->view();
    // After being finished, the view fills its parent instead of staying at the half-way frame.
    EXPECT_EQ(shown->geometry(), shown->parentWidget()->rect()) << "the screen is shown whole";
    clickWithMouse(button);
    EXPECT_EQ(stuck->clicks, 1) << "and takes clicks";
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(stuck->clicks, 2) << "and keys";

    // Closing the screen and then presenting another checks that the transition finished at its
    // limit leaves nothing that blocks later presentations.
    bool closed = false;
    stuck->dismissViewControllerAnimated(true, [&] { closed = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return closed; })) << "the screen can be closed";
    EXPECT_EQ(stage.root->presentedViewController(), nullptr);
    auto* next = new RecordingController("Next", &stage.log);
    bool nextShown = false;
    stage.root->presentViewController(next, true, [&] { nextShown = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return nextShown; })) << "another sheet opens afterwards";
    EXPECT_EQ(next->presentingViewController(), stage.root);
}

TEST(PresentationDuringTransition, TheKeyboardReachesOnlyTheScreenInFront)
{
    Window window;
    window.resize(390, 844);
    auto* covered = new ButtonsScreen(2);
    window.setRootViewController(covered);
    window.makeKeyAndVisible();
    // The window has to be the active one before keyboard focus can be set and checked.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    covered->buttons.first()->setFocus();
    ASSERT_TRUE(covered->buttons.first()->hasFocus());

    auto* front = new ButtonsScreen(2);
    // With OverFullScreen the covered screen stays visible, so its buttons could still take the
    // focus unless something keeps them out of reach.
    front->setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);  // the covered screen stays visible
    covered->presentViewController(front, false);
    EXPECT_FALSE(covered->buttons.first()->hasFocus()) << "a covered button no longer answers Space";

    QList<QWidget*> reached;
    // Four Tab presses are made with two buttons in front, enough to see the focus cycle through
    // both and come back to the first.
    for (int press = 0; press < 4; ++press) {
        QTest::keyClick(&window, Qt::Key_Tab);
        reached << QApplication::focusWidget();
    }
    for (QWidget* widget : reached)
        EXPECT_TRUE(front->buttons.contains(static_cast<QPushButton*>(widget))) << "Tab stays in front";
    EXPECT_EQ(reached.mid(0, 2), (QList<QWidget*>{front->buttons[0], front->buttons[1]}));
    EXPECT_EQ(reached[2], front->buttons[0]) << "and wraps around";
}
