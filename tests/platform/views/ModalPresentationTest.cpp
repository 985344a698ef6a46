// Modal presentation: which views stay on screen, refusals, ownership, custom presentation
// controllers with their layout hooks, and interactive transitions that finish or cancel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>

#include "RecordingController.h"
#include "support/ScreenTestSupport.h"
#include "platform/views/ModalPresentationController.h"
#include "platform/views/PercentDrivenInteractiveTransition.h"
#include "platform/views/TransitionContext.h"
#include "platform/views/TransitionCoordinator.h"
#include "platform/views/Transitioning.h"
#include "platform/views/ViewTools.h"
#include "platform/views/ViewPropertyAnimator.h"

using namespace ScreenTestSupport;

namespace {

// Like the navigation stage, but the window's root is screen A itself, its setup calls cleared
// from the log.
struct ModalStage {
    QStringList log;
    Window window;
    RecordingController* root;

    ModalStage()
    {
        window.resize(390, 844);
        root = new RecordingController("A", &log);
        window.setRootViewController(root);
        window.makeKeyAndVisible();
        log.clear();
    }
};

TEST(ModalPresentation, FullScreenTakesThePresenterOffScreenUntilTheDismissal)
{
    ModalStage stage;
    auto* presented = new RecordingController("B", &stage.log);
    stage.root->presentViewController(presented, true);
    // The presentation is animated, so the checks wait until the window has no transition running.
    ASSERT_TRUE(waitForTransitions(stage.window));
    EXPECT_EQ(stage.root->presentedViewController(), presented);
    EXPECT_EQ(presented->presentingViewController(), stage.root);
    // Full screen hides the presenter's view and gives the presented view the window's whole 390
    // by 844 area.
    EXPECT_FALSE(stage.root->view()->isVisible());
    EXPECT_TRUE(presented->view()->isVisible());
    EXPECT_EQ(presented->view()->geometry(), QRect(0, 0, 390, 844));

    presented->dismissViewControllerAnimated(true);
    ASSERT_TRUE(waitForTransitions(stage.window));
    EXPECT_TRUE(stage.root->view()->isVisible());
    EXPECT_EQ(stage.root->presentedViewController(), nullptr);
}

TEST(ModalPresentation, APresenterThatLeftTheWindowNeverComesBackAsAWindowOfItsOwn)
{
    ModalStage stage;
    QPointer<RecordingController> splash = stage.root;
    QPointer<QWidget> splashView = splash->view();
    auto* presented = new RecordingController("B", &stage.log, &stage.window);
    splash->presentViewController(presented, false);
    // Replacing the root while A still presents B: once deferred deletes run, A is gone, and no
    // top-level widget other than the window may be visible.
    stage.window.setRootViewController(presented);  // the presented screen becomes the root
    flushDeferredDeletes();
    ASSERT_TRUE(splash.isNull()) << "the replaced root is deleted";
    TestSupport::spin(50);
    for (QWidget* topLevel : QApplication::topLevelWidgets())
        EXPECT_FALSE(topLevel != &stage.window && topLevel->isVisible()) << topLevel->metaObject()->className();
    EXPECT_TRUE(presented->view()->isVisible());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return QApplication::activeWindow() == &stage.window; }));
}

TEST(ModalPresentation, OverFullScreenKeepsThePresenterVisible)
{
    ModalStage stage;
    auto* presented = new RecordingController("B", &stage.log);
    presented->setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
    // Not animated, so visibility is checked at once without waiting.
    stage.root->presentViewController(presented, false);
    EXPECT_TRUE(stage.root->view()->isVisible());
    EXPECT_TRUE(presented->view()->isVisible());
}

TEST(ModalPresentation, ASecondPresentationFromTheSameScreenIsRefused)
{
    ModalStage stage;
    auto* first = new RecordingController("B", &stage.log);
    auto* second = new RecordingController("C", &stage.log, &stage.window);
    stage.root->presentViewController(first, false);
    bool completed = false;
    // A already presents B, so this request is dropped: B stays presented, the completion never
    // runs and C's view is never loaded.
    stage.root->presentViewController(second, false, [&] { completed = true; });
    EXPECT_EQ(stage.root->presentedViewController(), first);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(second->isViewLoaded());
}

TEST(ModalPresentation, AScreenOutsideAnyWindowCannotPresent)
{
    QStringList log;
    RecordingController lonely("A", &log);
    auto* presented = new RecordingController("B", &log, &lonely);
    // A is in no window, so the presentation is refused and nothing is recorded as presented.
    lonely.presentViewController(presented, false);
    EXPECT_EQ(lonely.presentedViewController(), nullptr);
}

TEST(ModalPresentation, ADismissedScreenWithoutOwnerIsDeletedAndAnOwnedOneKept)
{
    ModalStage stage;
    QPointer<ViewController> adopted = new RecordingController("B", &stage.log);
    stage.root->presentViewController(adopted, false);
    adopted->dismissViewControllerAnimated(false);
    // Runs pending deferred deletes, so the unowned screen scheduled for deletion on dismissal is
    // gone before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(adopted.isNull());

    RecordingController owned("C", &stage.log);
    // A screen living on the stack is kept after dismissal: it ends with no parent and a hidden
    // view, and its scope destroys it.
    stage.root->presentViewController(&owned, false);
    owned.dismissViewControllerAnimated(false);
    TestSupport::spin(20);
    EXPECT_EQ(owned.parent(), nullptr);
    EXPECT_FALSE(owned.view()->isVisible());
}

TEST(ModalPresentation, DismissingFromBelowTakesTheWholeChainAway)
{
    ModalStage stage;
    auto* b = new RecordingController("B", &stage.log);
    auto* c = new RecordingController("C", &stage.log);
    stage.root->presentViewController(b, false);
    b->presentViewController(c, false);
    // Dismissing from the bottom of the chain A, B, C takes both B and C, and the last logged call
    // is A reappearing.
    stage.root->dismissViewControllerAnimated(true);
    ASSERT_TRUE(waitForTransitions(stage.window));
    EXPECT_EQ(stage.root->presentedViewController(), nullptr);
    EXPECT_TRUE(stage.root->view()->isVisible());
    EXPECT_EQ(stage.log.last(), "A.viewDidAppear");
}

// A bottom sheet half the container high that records its hooks.
class SheetPresentationController : public ModalPresentationController {
public:
    // Every hook appends to the shared log, so tests can check their order against the screen's
    // own calls.
    SheetPresentationController(ViewController* presented, ViewController* presenting, QStringList* log)
        : ModalPresentationController(presented, presenting), log_(log)
    {
    }
    QRect frameOfPresentedViewInContainerView() const override
    {
        const QRect bounds = containerView()->rect();
        // Height is the whole minus the top, so an odd height loses no pixel: 844 gives top 422
        // and height 422, 845 gives top 422 and height 423.
        return QRect(0, bounds.height() / 2, bounds.width(), bounds.height() - bounds.height() / 2);
    }
    // Not full screen, so the presenter's view stays visible beneath the sheet.
    bool shouldPresentInFullscreen() const override { return false; }
    void presentationTransitionWillBegin() override
    {
        log_->append("willBegin");
        // The sheet's view enters the container here, before the animator places it.
        ViewTools::addSubview(containerView(), presentedView());
    }
    void presentationTransitionDidEnd(bool completed) override { log_->append(completed ? "didEnd" : "didEndCancelled"); }
    void dismissalTransitionWillBegin() override { log_->append("dismissalWillBegin"); }
    void dismissalTransitionDidEnd(bool completed) override
    {
        log_->append(completed ? "dismissalDidEnd" : "dismissalDidEndCancelled");
    }
    void containerViewDidLayoutSubviews() override
    {
        // Re-applies the frame on each container layout, which is how a resize to 844 by 390 moves
        // the sheet to (0, 195, 844, 195); nothing happens while there is no presented view.
        if (presentedView())
            presentedView()->setGeometry(frameOfPresentedViewInContainerView());
    }

private:
    // Not owned; the stage's log must outlive this controller.
    QStringList* log_;
};

// Slides the sheet from below; interruptible so a percent-driven controller can drive it.
class SheetAnimator : public AnimatedTransitioning {
public:
    explicit SheetAnimator(bool presenting) : presenting_(presenting) {}
    double transitionDuration(const TransitionContext&) const override { return 0.3; }
    // The plain animated path and the percent-driven path share one animator, so a driven
    // dismissal moves the view as an undriven one would.
    void animateTransition(TransitionContext& context) override { interruptibleAnimatorForTransition(context)->startAnimation(); }
    std::shared_ptr<ViewPropertyAnimator> interruptibleAnimatorForTransition(TransitionContext& context) override
    {
        const auto key = presenting_ ? TransitionContext::Key::To : TransitionContext::Key::From;
        QWidget* view = context.viewForKey(key);
        ViewController* controller = context.viewControllerForKey(key);
        const QRect shown = presenting_ ? context.finalFrameForViewController(controller)
                                        : context.initialFrameForViewController(controller);
        // Hidden is the shown frame moved down by its own height, just below the container: in the
        // 390 by 844 window, top 422 becomes 844.
        const QRect hidden = shown.translated(0, shown.height());
        // Only a presentation starts from hidden; a dismissal starts wherever the view already is.
        if (presenting_)
            view->setGeometry(hidden);
        // A linear curve makes progress match position: at 0.5 the dismissing sheet's top is 422
        // plus half of 422, that is 633.
        auto animator = std::make_shared<ViewPropertyAnimator>(0.3, TimingCurve::linear());
        animator->addFrameAnimation(view, presenting_ ? shown : hidden);
        // The context is captured by reference, so it must still exist when the animator
        // completes; success is reported unless the transition was cancelled.
        animator->addCompletion([&context](ViewPropertyAnimator::Position) {
            context.completeTransition(!context.transitionWasCancelled());
        });
        return animator;
    }

private:
    bool presenting_;
};

class SheetDelegate : public TransitioningDelegate {
public:
    explicit SheetDelegate(QStringList* log) : log_(log) {}
    std::shared_ptr<ModalPresentationController> presentationControllerForPresentedViewController(
        ViewController* presented, ViewController* presenting, ViewController*) override
    {
        // A new controller for each presentation, sharing the delegate's log.
        return std::make_shared<SheetPresentationController>(presented, presenting, log_);
    }
    std::shared_ptr<AnimatedTransitioning> animationControllerForPresentedController(ViewController*, ViewController*,
                                                                                     ViewController*) override
    {
        return std::make_shared<SheetAnimator>(true);
    }
    std::shared_ptr<AnimatedTransitioning> animationControllerForDismissedController(ViewController*) override
    {
        return std::make_shared<SheetAnimator>(false);
    }
    InteractiveTransitioning* interactionControllerForDismissal(AnimatedTransitioning*) override
    {
        // The dismissal is driven only while interactive is set; driver is a member, so the
        // pointer stays valid as long as the delegate does.
        return interactive ? &driver : nullptr;
    }

    // Tests set this after presenting, so only the dismissal is driven.
    bool interactive = false;
    PercentDrivenInteractiveTransition driver;

private:
    QStringList* log_;
};

RecordingController* presentSheet(ModalStage& stage, const std::shared_ptr<SheetDelegate>& delegate)
{
    auto* sheet = new RecordingController("B", &stage.log);
    sheet->setModalPresentationStyle(ModalPresentationStyle::Custom);
    sheet->setTransitioningDelegate(delegate);
    stage.root->presentViewController(sheet, true);
    // EXPECT rather than ASSERT because this function returns a value, and GoogleTest's fatal
    // assertions need a void function.
    EXPECT_TRUE(waitForTransitions(stage.window));
    return sheet;
}

TEST(CustomPresentation, TheControllerPlacesThePanelAndFollowsTheWindowSize)
{
    ModalStage stage;
    auto delegate = std::make_shared<SheetDelegate>(&stage.log);
    RecordingController* sheet = presentSheet(stage, delegate);
    // The sheet loads before the controller's willBegin, and its appear calls bracket the
    // controller's didEnd.
    EXPECT_EQ(stage.log, (QStringList{"B.viewDidLoad", "willBegin", "B.viewWillAppear", "didEnd", "B.viewDidAppear"}));
    EXPECT_EQ(sheet->view()->geometry(), QRect(0, 422, 390, 422));
    EXPECT_TRUE(stage.root->view()->isVisible()) << "the presenter stays beneath a sheet";

    stage.window.resize(844, 390);
    EXPECT_EQ(sheet->view()->geometry(), QRect(0, 195, 844, 195));
}

TEST(CustomPresentation, ADrivenDismissalThatIsCancelledLeavesThePanelPresented)
{
    ModalStage stage;
    auto delegate = std::make_shared<SheetDelegate>(&stage.log);
    RecordingController* sheet = presentSheet(stage, delegate);
    delegate->interactive = true;
    stage.log.clear();

    // A sibling of the sheet inside the container, faded by an animation running alongside the
    // dismissal.
    QWidget* dimming = new QWidget(sheet->view()->parentWidget());
    sheet->dismissViewControllerAnimated(true);
    // Registered after the dismissal starts, while the sheet has a transition coordinator.
    sheet->transitionCoordinator()->animateAlongsideTransition(
        [dimming](ViewPropertyAnimator& animator) { animator.addAlphaAnimation(dimming, 0.0); });
    delegate->driver.updateInteractiveTransition(0.5);
    EXPECT_EQ(sheet->view()->geometry().top(), 422 + 211);
    EXPECT_DOUBLE_EQ(ViewTools::alpha(dimming), 0.5);
    EXPECT_DOUBLE_EQ(delegate->driver.percentComplete(), 0.5);

    // Cancelling runs both animations back: the sheet returns to top 422, the dimming alpha to
    // 1.0, and the sheet gets its appear calls again.
    delegate->driver.cancelInteractiveTransition();
    ASSERT_TRUE(waitForTransitions(stage.window));
    EXPECT_EQ(stage.root->presentedViewController(), sheet);
    EXPECT_EQ(sheet->view()->geometry(), QRect(0, 422, 390, 422));
    EXPECT_DOUBLE_EQ(ViewTools::alpha(dimming), 1.0) << "alongside animations run back with a cancellation";
    EXPECT_EQ(stage.log, (QStringList{"dismissalWillBegin", "B.viewWillDisappear", "dismissalDidEndCancelled",
                                      "B.viewWillAppear", "B.viewDidAppear"}));
}

TEST(CustomPresentation, ADrivenDismissalThatFinishesRemovesThePanel)
{
    ModalStage stage;
    auto delegate = std::make_shared<SheetDelegate>(&stage.log);
    RecordingController* sheet = presentSheet(stage, delegate);
    delegate->interactive = true;
    stage.log.clear();

    sheet->dismissViewControllerAnimated(true);
    // Finishing from 0.7 completes the dismissal; afterwards the driver reports 0.0 as nothing is
    // being driven.
    delegate->driver.updateInteractiveTransition(0.7);
    delegate->driver.finishInteractiveTransition();
    ASSERT_TRUE(waitForTransitions(stage.window));
    EXPECT_EQ(stage.root->presentedViewController(), nullptr);
    EXPECT_EQ(stage.log, (QStringList{"dismissalWillBegin", "B.viewWillDisappear", "dismissalDidEnd", "B.viewDidDisappear"}));
    EXPECT_DOUBLE_EQ(delegate->driver.percentComplete(), 0.0) << "nothing is driven once the transition ended";
}

}  // namespace
