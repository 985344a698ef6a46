// A navigation stack whose delegate answers animators of its own: who is asked for which
// change, what the animator gets, when the change counts as done, and what happens when it is
// cut short (another push, the stack going away).
#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

#include <memory>
#include <vector>

#include "RecordingController.h"
#include "platform/views/NavigationController.h"
#include "platform/views/TransitionContext.h"
#include "platform/views/Transitioning.h"
#include "platform/views/ViewPropertyAnimator.h"
#include "platform/views/ViewTools.h"
#include "platform/views/Window.h"
#include "support/TestSupport.h"

namespace {

// An animator that does nothing until the test ends it; with `driven` it fades the incoming view
// in through an animator that can be finished early.
class HeldAnimator : public AnimatedTransitioning {
public:
    explicit HeldAnimator(bool driven = false) : driven_(driven) {}

    double transitionDuration(const TransitionContext&) const override { return 0.5; }
    void animateTransition(TransitionContext& context) override
    {
        this->context = &context;
        containerAtStart = context.containerView();
        toFrameAtStart = context.viewForKey(TransitionContext::Key::To)->geometry();
        if (driven_)
            interruptibleAnimatorForTransition(context)->pauseAnimation();
    }
    std::shared_ptr<ViewPropertyAnimator> interruptibleAnimatorForTransition(TransitionContext& context) override
    {
        if (!driven_)
            return nullptr;
        if (!fade) {
            fade = std::make_shared<ViewPropertyAnimator>(0.5, TimingCurve::linear());
            QWidget* incoming = context.viewForKey(TransitionContext::Key::To);
            ViewTools::setAlpha(incoming, 0.0);
            fade->addAlphaAnimation(incoming, 1.0);
            fade->addCompletion([&context](ViewPropertyAnimator::Position position) {
                context.completeTransition(position == ViewPropertyAnimator::Position::End);
            });
        }
        return fade;
    }
    void animationEnded(bool completed) override { endedWith = completed; }

    TransitionContext* context = nullptr;
    QWidget* containerAtStart = nullptr;
    QRect toFrameAtStart;
    std::optional<bool> endedWith;
    std::shared_ptr<ViewPropertyAnimator> fade;

private:
    bool driven_;
};

struct AskedFor {
    NavigationOperation operation;
    ViewController* from;
    ViewController* to;
};

// Answers `next` (once) and writes down every question.
class AnimatorChooser : public NavigationControllerDelegate {
public:
    std::shared_ptr<AnimatedTransitioning> animationControllerForOperation(NavigationController*, NavigationOperation operation,
                                                                           ViewController* from, ViewController* to) override
    {
        asked.push_back({operation, from, to});
        return std::exchange(next, nullptr);
    }

    std::vector<AskedFor> asked;
    std::shared_ptr<AnimatedTransitioning> next;
};

// A window with a stack of screen "A" on screen, whose delegate is `chooser`.
struct AnimatedStack {
    QStringList log;
    AnimatorChooser chooser;
    Window window;
    QPointer<NavigationController> navigation;
    RecordingController* a;

    AnimatedStack()
    {
        window.resize(390, 844);
        a = new RecordingController("A", &log);
        navigation = new NavigationController(a);
        navigation->setDelegate(&chooser);
        window.setRootViewController(navigation);
        window.makeKeyAndVisible();
        log.clear();
    }
    RecordingController* screen(const char* name) { return new RecordingController(name, &log); }
    bool settle() { return TestSupport::waitUntil([&] { return !navigation || !navigation->isTransitioning(); }); }
};

TEST(NavigationAnimator, ThePushRunsTheDelegatesAnimatorAndEndsWhenItCompletes)
{
    AnimatedStack stack;
    auto animator = std::make_shared<HeldAnimator>();
    stack.chooser.next = animator;
    RecordingController* b = stack.screen("B");
    stack.navigation->pushViewController(b, true);

    ASSERT_EQ(stack.chooser.asked.size(), 1u);
    EXPECT_EQ(stack.chooser.asked[0].operation, NavigationOperation::Push);
    EXPECT_EQ(stack.chooser.asked[0].from, stack.a);
    EXPECT_EQ(stack.chooser.asked[0].to, b);
    ASSERT_NE(animator->context, nullptr);
    EXPECT_EQ(animator->containerAtStart, b->view()->parentWidget()) << "the incoming view is in the container";
    EXPECT_EQ(animator->toFrameAtStart, animator->context->finalFrameForViewController(b)) << "at its final frame";
    EXPECT_EQ(animator->context->viewForKey(TransitionContext::Key::From), stack.a->view());

    // Nothing settles until the animator says so, however long it takes.
    QTest::qWait(600);
    EXPECT_TRUE(stack.navigation->isTransitioning());
    EXPECT_FALSE(stack.log.contains("B.viewDidAppear"));
    animator->context->completeTransition(true);
    EXPECT_FALSE(stack.navigation->isTransitioning());
    // The same order as the built-in slide's.
    EXPECT_EQ(stack.log, (QStringList{"B.willMoveToParent", "B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear",
                                      "A.viewDidDisappear", "B.viewDidAppear", "B.didMoveToParent"}));
    EXPECT_FALSE(stack.a->view()->isVisible());
    EXPECT_EQ(animator->endedWith, std::optional<bool>(true));
}

TEST(NavigationAnimator, APopAsksForThePopAndNoAnimatorMeansTheBuiltInSlide)
{
    AnimatedStack stack;
    RecordingController* b = stack.screen("B");
    stack.navigation->pushViewController(b, true);
    // No animator: the incoming view starts one width to the right, as always.
    EXPECT_EQ(b->view()->x(), 390);
    ASSERT_TRUE(stack.settle());

    auto animator = std::make_shared<HeldAnimator>();
    stack.chooser.next = animator;
    stack.navigation->popViewControllerAnimated(true);
    ASSERT_EQ(stack.chooser.asked.size(), 2u);
    EXPECT_EQ(stack.chooser.asked[1].operation, NavigationOperation::Pop);
    EXPECT_EQ(stack.chooser.asked[1].from, b);
    EXPECT_EQ(stack.chooser.asked[1].to, stack.a);
    ASSERT_NE(animator->context, nullptr);
    animator->context->completeTransition(true);
    EXPECT_EQ(stack.navigation->topViewController(), stack.a);
    EXPECT_TRUE(stack.a->view()->isVisible());
}

TEST(NavigationAnimator, ChangesWithoutAnimationNeverAskTheDelegate)
{
    AnimatedStack stack;
    stack.navigation->pushViewController(stack.screen("B"), false);
    stack.navigation->popViewControllerAnimated(false);
    EXPECT_TRUE(stack.chooser.asked.empty());
    EXPECT_FALSE(stack.navigation->isTransitioning());
}

TEST(NavigationAnimator, ANewPushFirstEndsTheRunningCustomTransition)
{
    for (const bool driven : {false, true}) {
        AnimatedStack stack;
        auto animator = std::make_shared<HeldAnimator>(driven);
        stack.chooser.next = animator;
        RecordingController* b = stack.screen("B");
        stack.navigation->pushViewController(b, true);
        ASSERT_TRUE(stack.navigation->isTransitioning());

        RecordingController* c = stack.screen("C");
        stack.navigation->pushViewController(c, true);
        EXPECT_TRUE(animator->context->isCompleted()) << "driven " << driven;
        EXPECT_TRUE(stack.log.contains("B.viewDidAppear"));
        if (driven)
            EXPECT_DOUBLE_EQ(ViewTools::alpha(b->view()), 1.0) << "its own animation ran to the end";
        ASSERT_TRUE(stack.settle());
        EXPECT_EQ(stack.navigation->viewControllers(), (QList<ViewController*>{stack.a, b, c}));
        EXPECT_TRUE(c->view()->isVisible());
        EXPECT_FALSE(b->view()->isVisible());
    }
}

TEST(NavigationAnimator, AStackThatGoesAwayMidTransitionLeavesTheAnimatorNothingToFinish)
{
    std::weak_ptr<HeldAnimator> weakAnimator;
    std::weak_ptr<ViewPropertyAnimator> weakFade;
    {
        AnimatedStack stack;
        auto animator = std::make_shared<HeldAnimator>(true);
        weakAnimator = animator;
        stack.chooser.next = std::move(animator);
        stack.navigation->pushViewController(stack.screen("B"), true);
        weakFade = weakAnimator.lock()->fade;
        weakAnimator.lock()->fade->continueAnimation(1.0);
    }  // the window closes and takes the stack and its screens with it
    // The animation runs out over deleted views; then the context, the animator and its
    // property animator are released.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return weakAnimator.expired() && weakFade.expired(); }));
}

}  // namespace
