/*
 * Keeps a stack of child screens and drives each change of its top screen. Every public stack
 * change first completes any running transition, edits stack_, then calls transition, which places
 * the new top in the content area, sends appearance calls according to the stack's own appearance
 * state, refreshes the bar and either finishes at once or animates. The shared finish step hides
 * the old view, ends appearance calls, sends the arriving screen its didMove call and detaches the
 * leaving screens. Animation is either the built-in slide, tracked in running_, or a delegate
 * animator run through a self-owning TransitionContext that is tracked only by weak pointers.
 */
#include "platform/views/NavigationController.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTimer>

#include "platform/views/LivePointers.h"
#include "platform/views/NavigationBar.h"
#include "platform/views/TransitionContext.h"
#include "platform/views/Transitioning.h"
#include "platform/views/ViewTools.h"
#include "platform/views/ViewPropertyAnimator.h"
#include "platform/views/Window.h"

Q_DECLARE_LOGGING_CATEGORY(lcViewController)

NavigationController::NavigationController(ViewController* rootViewController, QObject* parent)
    : ViewController(parent)
{
    // A root given at construction gets both move calls at once, since there is no view yet to
    // transition.
    if (rootViewController) {
        addChildViewController(rootViewController);
        stack_.append(rootViewController);
        rootViewController->didMoveToParentViewController(this);
    }
}

QList<ViewController*> NavigationController::viewControllers() const
{
    // stack_ holds guarded pointers; readers get the list as filtered through livePointers.
    return livePointers(stack_);
}

ViewController* NavigationController::topViewController() const
{
    const auto controllers = viewControllers();
    return controllers.isEmpty() ? nullptr : controllers.last();
}

ViewController* NavigationController::visibleViewController() const
{
    ViewController* top = topViewController();
    // A screen presented over the stack takes precedence over the top screen.
    if (ViewController* presented = presentedViewController())
        return presented;
    return top;
}

bool NavigationController::isTransitioning() const
{
    if (running_)
        return true;
    // The custom context is held only weakly; once it has released itself the lock fails and no
    // custom transition counts as running.
    const auto custom = customContext_.lock();
    return custom && !custom->isCompleted();
}

NavigationBar* NavigationController::navigationBar()
{
    // The bar is made in loadView, so asking for it loads the view.
    loadViewIfNeeded();
    return bar_;
}

void NavigationController::setNavigationBarHidden(bool hidden)
{
    // Remembered before loading too; loadView applies it to the bar it makes.
    barHidden_ = hidden;
    if (bar_) {
        bar_->setVisible(!hidden);
        layoutBarAndContent();
    }
}

void NavigationController::loadView()
{
    auto* root = new QWidget;
    bar_ = new NavigationBar(root);
    bar_->setVisible(!barHidden_);
    content_ = new QWidget(root);
    content_->setObjectName(QStringLiteral("navigationContent"));
    // The bar's back button, and Esc while it shows, pop with animation.
    connect(bar_, &NavigationBar::backRequested, this, [this] { popViewControllerAnimated(true); });
    setView(root);
    if (ViewController* top = topViewController()) {
        // Only the top screen's view goes in; a lower screen's view is loaded by transition when
        // it becomes the top again.
        ViewTools::addSubview(content_, top->view());
        navigationBarNeedsUpdate();
    }
}

void NavigationController::viewDidLayoutSubviews()
{
    layoutBarAndContent();
}

QRect NavigationController::contentFrame() const
{
    return content_ ? content_->rect() : QRect();
}

void NavigationController::layoutBarAndContent()
{
    if (!bar_)
        return;
    QWidget* root = view();
    const Window* w = window();
    // The window's top safe-area inset becomes the bar's extra height; with no window it is zero.
    bar_->setTopInset(w ? w->safeAreaInsets().top() : 0);
    // A hidden bar takes no height, so the content covers the whole view.
    const int barHeight = barHidden_ ? 0 : bar_->sizeHint().height();
    bar_->setGeometry(0, 0, root->width(), barHeight);
    content_->setGeometry(0, barHeight, root->width(), root->height() - barHeight);
    // While a transition runs, the animation owns the top view's frame; the finish step sets it
    // afterwards.
    if (ViewController* top = topViewController(); top && top->isViewLoaded() && !isTransitioning())
        top->view()->setGeometry(contentFrame());
}

void NavigationController::navigationBarNeedsUpdate()
{
    if (!bar_)
        return;
    const auto controllers = viewControllers();
    if (controllers.isEmpty())
        return;
    ViewController* top = controllers.last();
    QString backTitle;
    // The back title comes from the screen below: its item's back title, else its title, else a
    // translated "Back". With only the root left it stays empty, and the bar hides its back
    // button.
    if (controllers.size() > 1) {
        ViewController* below = controllers.at(controllers.size() - 2);
        backTitle = below->navigationItem().backButtonTitle();
        if (backTitle.isEmpty())
            backTitle = below->title().isEmpty() ? tr("Back") : below->title();
    }
    bar_->showItem(top->navigationItem(), top->title(), backTitle);
}

QList<ViewController*> NavigationController::childrenForAppearanceForwarding() const
{
    // Appearance calls are forwarded to the top screen only; transition sends the others their
    // calls by hand.
    if (ViewController* top = topViewController())
        return {top};
    return {};
}

// --- Changing the stack --------------------------------------------------------------------------

void NavigationController::pushViewController(ViewController* controller, bool animated)
{
    // A null screen, one that already has a parent, or one being presented is refused with a
    // warning, and the stack stays as it was.
    if (!controller || controller->parentViewController() || controller->presentingViewController()) {
        qCWarning(lcViewController) << "Refusing to push" << controller << ": it is already shown elsewhere";
        return;
    }
    // Any running change completes first, so `from` is the settled top.
    completeRunningTransition();
    ViewController* from = topViewController();
    addChildViewController(controller);
    stack_.append(controller);
    // didMoveToParentViewController is left to transition: sent at once without a view, otherwise
    // after the animation.
    transition(from, NavigationOperation::Push, animated, {});
}

ViewController* NavigationController::popViewControllerAnimated(bool animated)
{
    completeRunningTransition();
    const auto controllers = viewControllers();
    // The root is never popped; a stack of one or none answers null.
    if (controllers.size() < 2)
        return nullptr;
    ViewController* popped = controllers.last();
    // willMove goes out now; removal from the parent waits for detach at the end of the
    // transition.
    popped->willMoveToParentViewController(nullptr);
    stack_.removeAll(popped);
    transition(popped, NavigationOperation::Pop, animated, {popped});
    return popped;
}

QList<ViewController*> NavigationController::popToRootViewControllerAnimated(bool animated)
{
    const auto controllers = viewControllers();
    // An empty stack answers an empty list.
    return controllers.isEmpty() ? QList<ViewController*>{} : popToViewController(controllers.first(), animated);
}

QList<ViewController*> NavigationController::popToViewController(ViewController* controller, bool animated)
{
    completeRunningTransition();
    const auto controllers = viewControllers();
    const qsizetype index = controllers.indexOf(controller);
    // A screen not on the stack, or already the top, changes nothing and answers an empty list.
    if (index < 0 || index == controllers.size() - 1)
        return {};
    const QList<ViewController*> leaving = controllers.mid(index + 1);
    for (ViewController* leavingController : leaving) {
        leavingController->willMoveToParentViewController(nullptr);
        stack_.removeAll(leavingController);
    }
    // Only the old top animates out; the screens between leave without showing. Example: with A B
    // C D, popping to B removes C and D, sliding D out and B in.
    transition(leaving.last(), NavigationOperation::Pop, animated, leaving);
    return leaving;
}

void NavigationController::setViewControllers(const QList<ViewController*>& controllers, bool animated)
{
    completeRunningTransition();
    const QList<ViewController*> old = viewControllers();
    ViewController* from = old.isEmpty() ? nullptr : old.last();
    QList<ViewController*> leaving;
    // Only screens missing from the new list leave; those kept stay children without new move
    // calls.
    for (ViewController* controller : old)
        if (!controllers.contains(controller)) {
            controller->willMoveToParentViewController(nullptr);
            leaving.append(controller);
        }
    stack_.clear();
    for (ViewController* controller : controllers) {
        if (!old.contains(controller))
            addChildViewController(controller);
        stack_.append(controller);
    }
    // New screens below the top get didMove now; the new top gets it from transition, which is a
    // push whenever that top is new.
    for (ViewController* controller : controllers)
        if (!old.contains(controller) && controller != topViewController())
            controller->didMoveToParentViewController(this);
    ViewController* to = topViewController();
    // The direction follows whether the new top was already on the stack. Example: old A B C, new
    // A B: B was there, so C slides out as a pop; new A D: D is new, so it slides in as a push.
    const NavigationOperation operation = old.contains(to) ? NavigationOperation::Pop : NavigationOperation::Push;
    // An unchanged top passes no outgoing screen, so the change finishes without animating.
    transition(from == to ? nullptr : from, operation, animated, leaving);
}

// --- The transition ------------------------------------------------------------------------------

void NavigationController::transition(ViewController* from, NavigationOperation operation, bool animated, QList<ViewController*> leaving)
{
    ViewController* to = topViewController();
    // Only a push sends didMove to the new top; after a pop it was already a child.
    const bool arriving = to && operation == NavigationOperation::Push;
    // Without a view nothing is on screen: only the child bookkeeping completes.
    if (!isViewLoaded()) {
        if (arriving)
            to->didMoveToParentViewController(this);
        detach(leaving);
        return;
    }

    const auto state = appearanceState();
    // Animating, and ending appearance calls in finish, both need the stack to have fully
    // appeared.
    const bool onScreen = state == AppearanceState::Appeared;
    if (to) {
        to->loadViewIfNeeded();
        ViewTools::addSubview(content_, to->view());
        to->view()->setGeometry(contentFrame());
    }
    if (from && (onScreen || state == AppearanceState::Appearing))
        from->beginAppearanceTransition(false, animated && onScreen);
    if (to && (onScreen || state == AppearanceState::Appearing))
        to->beginAppearanceTransition(true, animated && onScreen);
    // While the stack itself is still appearing, the outgoing screen's disappearance ends at once
    // rather than in finish.
    if (from && state == AppearanceState::Appearing)
        from->endAppearanceTransition();
    navigationBarNeedsUpdate();

    // The guards catch screens deleted before finish runs, which may be well after an animation.
    QPointer<ViewController> fromGuard(from);
    QPointer<ViewController> toGuard(to);
    QList<QPointer<ViewController>> leavingGuards(leaving.begin(), leaving.end());
    // The animation may outlive this stack (a window closed mid-transition); then it finishes
    // nothing.
    QPointer<NavigationController> stillHere(this);
    // One finish step serves the immediate, slide and custom paths.
    auto finish = [this, stillHere, fromGuard, toGuard, onScreen, arriving, leavingGuards] {
        if (!stillHere)
            return;
        // Cleared first, so isTransitioning turns false and layout may set the top's frame again.
        running_ = nullptr;
        // The outgoing view is hidden and reset to the content frame unless it is the top again.
        if (fromGuard && fromGuard != topViewController() && fromGuard->isViewLoaded()) {
            fromGuard->view()->hide();
            fromGuard->view()->setGeometry(contentFrame());
        }
        if (toGuard)
            toGuard->view()->setGeometry(contentFrame());
        if (onScreen) {
            if (fromGuard)
                fromGuard->endAppearanceTransition();
            if (toGuard)
                toGuard->endAppearanceTransition();
        }
        // A push's didMove comes after its appearance ends.
        if (arriving && toGuard)
            toGuard->didMoveToParentViewController(this);
        // Leaving screens deleted in the meantime are skipped.
        QList<ViewController*> stillThere;
        for (const auto& controller : leavingGuards)
            if (controller)
                stillThere.append(controller);
        detach(stillThere);
    };

    // Without an animation asked for, the stack on screen, and a screen on each side, everything
    // finishes here.
    if (!animated || !onScreen || !from || !to) {
        finish();
        return;
    }
    if (delegate_) {
        if (auto animator = delegate_->animationControllerForOperation(this, operation, from, to)) {
            runCustomTransition(std::move(animator), from, to, std::move(finish));
            return;
        }
    }
    const QRect frame = contentFrame();
    const int width = frame.width();
    QWidget* fromView = from->view();
    QWidget* toView = to->view();
    // A push starts the new view one width to the right, above the old; a pop starts it a third to
    // the left, under the old. Example: width 390, push: new view 390 to 0, old 0 to -130.
    if (operation == NavigationOperation::Push) {
        toView->setGeometry(frame.translated(width, 0));
        toView->raise();
    } else {
        toView->setGeometry(frame.translated(-width / 3, 0));
        fromView->raise();
    }
    // Kept in running_ so a later change can jump it to its end; its completion runs finish
    // whatever the position.
    running_ = ViewPropertyAnimator::animate(
        kTransitionDuration, 0, TimingCurve::easeInOut(),
        [&](ViewPropertyAnimator& animator) {
            animator.addFrameAnimation(toView, frame);
            animator.addFrameAnimation(fromView, operation == NavigationOperation::Push ? frame.translated(-width / 3, 0)
                                                                                       : frame.translated(width, 0));
        },
        [finish](bool) { finish(); });
}

void NavigationController::runCustomTransition(std::shared_ptr<AnimatedTransitioning> animator, ViewController* from,
                                               ViewController* to, std::function<void()> finish)
{
    TransitionContext::Setup setup;
    setup.container = content_;
    setup.from = from;
    setup.to = to;
    setup.fromView = from->view();
    setup.toView = to->view();
    // Every frame is the content frame, so the animator starts and ends at the final layout unless
    // it moves views itself.
    setup.initialFromFrame = setup.finalFromFrame = setup.finalToFrame = contentFrame();
    // The context holds itself until the animator reports the end: the animator refers to it
    // for as long as it animates, which may be longer than this stack lives.
    auto self = std::make_shared<std::shared_ptr<TransitionContext>>();
    // On completion the stack finishes its side first, then tells the animator, then lets the
    // self-reference go.
    auto context = std::make_shared<TransitionContext>(setup, [self, animator, finish](bool completed) {
        finish();
        animator->animationEnded(completed);
        // The animator is still on the call stack: let go once the event loop is idle.
        QTimer::singleShot(0, qApp, [keep = std::move(*self)] {});
    });
    *self = context;
    // Weak references, so the stack neither extends the transition's life nor blocks its release.
    customContext_ = context;
    customAnimator_ = animator;
    // The animator has to complete the context sooner or later, which is what runs finish.
    animator->animateTransition(*context);
}

void NavigationController::completeRunningTransition()
{
    // Jumps a running slide to its end.
    if (running_)
        running_->finishAnimation(ViewPropertyAnimator::Position::End);
    // A custom animation ends at its end through its own animator when it has one that can be
    // driven; otherwise the change completes now and the animator finishes its pictures alone.
    const auto context = customContext_.lock();
    const auto animator = customAnimator_.lock();
    if (!context || context->isCompleted())
        return;
    if (auto driven = animator ? animator->interruptibleAnimatorForTransition(*context) : nullptr)
        driven->finishAnimation(ViewPropertyAnimator::Position::End);
    // Completing here runs finish before the caller edits the stack.
    context->completeTransition(true);
}

void NavigationController::detach(const QList<ViewController*>& leaving)
{
    for (ViewController* controller : leaving) {
        // The view is taken out only while still inside the content area; a view that has been
        // moved elsewhere is left where it is.
        if (controller->isViewLoaded() && content_ && content_->isAncestorOf(controller->view()))
            ViewTools::removeFromSuperview(controller->view());
        // Ends the child relationship whose willMove went out when the screen left the stack.
        controller->removeFromParentViewController();
    }
}
