/*
 * Runs modal presentations and dismissals of view controllers. present checks that the presenter
 * is free, then builds a ModalPresentation record owned by the presented screen, with a
 * full-window container view and a presentation controller, and runTransition drives one
 * transition at a time. Each transition's context ends in transitionEnded, which runs the phase's
 * didEnd callback, tells the animator and retries presentations queued while a transition blocked
 * them. A record goes from Presenting to Presented to Dismissing; presenting on it or dismissing
 * it is refused unless it is Presented. The waiting queue and the set of live transition contexts
 * are shared process-wide, on the main thread.
 */
#include "platform/views/ModalPresentation.h"

#include <QApplication>
#include <QDebug>
#include <QLoggingCategory>
#include <QTimer>

#include <set>

#include "platform/views/BuiltInModalAnimator.h"
#include "platform/views/ModalPresentationController.h"
#include "platform/views/ProcessWide.h"
#include "platform/views/TransitionCoordinator.h"
#include "platform/views/TransitionInputGuard.h"
#include "platform/views/Transitioning.h"
#include "platform/views/ViewTools.h"
#include "platform/views/ViewController.h"
#include "platform/views/Window.h"

Q_DECLARE_LOGGING_CATEGORY(lcViewController)

namespace {

// The container of one presentation: covers the window and reports size changes so the
// presentation controller can lay out its views.
class PresentationContainerView : public QWidget {
public:
    using QWidget::QWidget;
    // Called after every resize; presentNow wires it to the presentation controller's layout hooks
    // through a weak pointer.
    std::function<void()> onLayout;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // Runs after the base handling, so the new size is already in place when the controller
        // lays out.
        if (onLayout)
            onLayout();
    }
};

// The presentation controller of the built-in styles: the presented view fills the container;
// full screen also takes the presenter's view out of the window.
class BuiltInPresentationController : public ModalPresentationController {
public:
    BuiltInPresentationController(ViewController* presented, ViewController* presenting, bool removesPresenter)
        : ModalPresentationController(presented, presenting), removesPresenter_(removesPresenter)
    {
    }
    bool shouldRemovePresentersView() const override { return removesPresenter_; }
    void containerViewDidLayoutSubviews() override
    {
        // Only repositions the presented view once it sits inside this container; a resize before
        // the transition adds it leaves it alone.
        if (QWidget* view = presentedView(); view && containerView() && containerView()->isAncestorOf(view))
            view->setGeometry(frameOfPresentedViewInContainerView());
    }

private:
    // True only for the FullScreen style, as chosen in presentNow.
    bool removesPresenter_;
};

// A context lives until it is completed even when its presentation is gone, and one idle pass
// more, as the animator that completes it is still on the call stack. Stages of an animator that
// run after it was completed (at the input guard's limit) hold the context themselves.
std::set<std::shared_ptr<TransitionContext>>& liveContexts()
{
    // Each entry keeps a transition context alive from runTransition until its completion handler
    // calls releaseWhenIdle, even if the record that created it is destroyed first.
    static std::set<std::shared_ptr<TransitionContext>> contexts;
    return contexts;
}

void releaseWhenIdle(TransitionContext* context)
{
    auto& live = liveContexts();
    // Searched by raw pointer, since the completion handler only knows the context's address.
    const auto it = std::find_if(live.begin(), live.end(), [context](const auto& c) { return c.get() == context; });
    // Not found means it was already released, so a repeated completion does nothing here.
    if (it == live.end())
        return;
    // The shared_ptr copied into this empty zero-delay lambda keeps the context alive until the
    // event loop next runs, after the completing animator has returned; erasing below drops only
    // the set's reference.
    QTimer::singleShot(0, qApp, [keep = *it] {});
    live.erase(it);
}

// A presentation asked for while its presenter was in a transition; it goes on once the
// transition has ended.
struct WaitingPresentation {
    // Guarded, so a screen deleted while waiting reads as null at retry time.
    QPointer<ViewController> source;
    QPointer<ViewController> presented;
    QPointer<Window> window;  // the source's, for a source that is gone by then
    bool animated = false;
    // Handed to presentNow when the presentation finally happens.
    std::function<void()> completion;
};

QList<WaitingPresentation>& waitingPresentations()
{
    // One queue for the whole process, shared by every presentation.
    static ProcessWide<QList<WaitingPresentation>> waiting;
    return waiting.get();
}

// Lets present refuse a screen that is already queued, so no screen is queued twice.
bool isWaitingToBePresented(const ViewController* presented)
{
    for (const WaitingPresentation& entry : waitingPresentations())
        if (entry.presented == presented)
            return true;
    return false;
}

// Follows the presented chain to its end: with A presenting B presenting C, topmostPresented(A) is
// C; a screen presenting nothing returns itself.
ViewController* topmostPresented(ViewController* controller)
{
    ViewController* top = controller;
    while (ViewController* next = top->presentedViewController())
        top = next;
    return top;
}

}  // namespace

ModalPresentation::ModalPresentation(ViewController* presenter, ViewController* presented)
    : presenter_(presenter), presented_(presented)
{
}

ModalPresentation::~ModalPresentation()
{
    // Same cleanup as tearDown for a record destroyed without it; tearDown sets container_ to
    // null, so after it this branch does nothing.
    if (container_) {
        if (presented_ && presented_->view_ && container_->isAncestorOf(presented_->view_))
            ViewTools::removeFromSuperview(presented_->view_);
        container_->hide();
        container_->deleteLater();
    }
    // Shows the presenter again if this record had hidden it.
    setPresenterHidden(false);
    // A transition that goes with its record (its screen was deleted on the way) never reports
    // its end: the presentations waiting for it go on once the deletion is over.
    if (context_)
        QTimer::singleShot(0, qApp, [] { retryWaitingPresentations(); });
}

// If the presenter is itself presented, its whole container is the widget to hide or show, not
// only its view.
QWidget* ModalPresentation::presenterHost() const
{
    if (!presenter_)
        return nullptr;
    if (presenter_->presentation_)
        return presenter_->presentation_->container_;
    return presenter_->view_;
}

void ModalPresentation::setPresenterHidden(bool hidden)
{
    // Same value twice does nothing, so hiding and showing stay paired.
    if (presenterHidden_ == hidden)
        return;
    presenterHidden_ = hidden;
    QWidget* host = presenterHost();
    // A presenter whose view has left every window (a root screen that was replaced) stays
    // hidden: showing a view without a parent would make it a top-level window of its own.
    if (host && (hidden || host->parentWidget()))
        host->setVisible(!hidden);
}

// --- Presenting ----------------------------------------------------------------------------------

ModalPresentation::Refusal ModalPresentation::refusalOf(ViewController* presenter)
{
    // A presenter already showing a screen is refused; while that screen is still arriving or
    // leaving the answer is InTransition, so the caller waits instead of failing.
    if (ViewController* shown = presenter->presented_) {
        // A screen still arriving or already leaving: once it has settled, the presenter may be free.
        if (shown->presentation_ && shown->presentation_->phase_ != Phase::Presented)
            return Refusal::InTransition;
        return Refusal::AlreadyPresents;
    }
    if (!presenter->window())
        return Refusal::NotInWindow;
    // A presenter that is itself arriving or leaving also has to wait.
    if (presenter->presentation_ && presenter->presentation_->phase_ != Phase::Presented)
        return Refusal::InTransition;
    return Refusal::None;
}

bool ModalPresentation::canPresentOn(ViewController* source)
{
    // Checked on the containment root, since presentNow presents from there.
    return source && refusalOf(source->containmentRoot()) == Refusal::None;
}

void ModalPresentation::present(ViewController* source, ViewController* presented, bool animated,
                                std::function<void()> completion)
{
    // Null arguments are ignored without a log.
    if (!source || !presented)
        return;
    if (isWaitingToBePresented(presented)) {
        qCWarning(lcViewController) << "Refusing to present" << presented << ": it already waits to be presented";
        return;
    }
    // Only InTransition leads to queuing; presentNow has already logged every other refusal.
    if (presentNow(source, presented, animated, completion) == Refusal::InTransition) {
        qCDebug(lcViewController) << "Presenting" << presented << "once the running transition has ended";
        // The window is stored now, so a source that is gone by retry time can be replaced by the
        // front screen of the same window.
        waitingPresentations().append(
            {source, presented, source->containmentRoot()->window(), animated, std::move(completion)});
    }
}

void ModalPresentation::retryWaitingPresentations()
{
    // Swapped out first: entries still blocked are appended to the emptied shared queue in their
    // old order, so this pass never loops on them, and a retry nested inside presentNow sees only
    // entries added since.
    QList<WaitingPresentation> waiting;
    waiting.swap(waitingPresentations());
    for (WaitingPresentation& entry : waiting) {
        // A presented screen deleted while waiting is dropped.
        if (!entry.presented)
            continue;
        if (!entry.source || !entry.source->window()) {
            // The screen that asked has gone (a question the user must answer, the next step of a
            // flow): dropping the presentation would leave the user waiting for it forever, so it
            // goes to the screen in front of the same window.
            ViewController* root = entry.window ? entry.window->rootViewController() : nullptr;
            if (!root) {
                qCWarning(lcViewController) << "Refusing to present" << entry.presented
                                            << ": the screen that asked, and its window, are gone";
                emit entry.presented->presentationRefused();
                continue;
            }
            // The front-most screen of that window becomes the new source.
            entry.source = topmostPresented(root);
            qCWarning(lcViewController) << "The screen that asked to present" << entry.presented
                                        << "has gone; presenting it on the screen in front," << entry.source.data();
        }
        // Still blocked: back into the queue until the next transition ends.
        if (presentNow(entry.source, entry.presented, entry.animated, entry.completion) == Refusal::InTransition)
            waitingPresentations().append(std::move(entry));
    }
}

ModalPresentation::Refusal ModalPresentation::presentNow(ViewController* source, ViewController* presented,
                                                         bool animated, std::function<void()> completion)
{
    // A presentation always hangs from the source's containment root, not from the source itself.
    ViewController* presenter = source->containmentRoot();
    Window* window = presenter->window();
    const Refusal refusal = refusalOf(presenter);
    switch (refusal) {
    case Refusal::AlreadyPresents:
        qCWarning(lcViewController) << "Refusing to present" << presented << ":" << presenter << "already presents"
                                    << presenter->presented_.data();
        emit presented->presentationRefused();
        return refusal;
    case Refusal::NotInWindow:
        qCWarning(lcViewController) << "Refusing to present" << presented << ":" << presenter << "is not in a window";
        emit presented->presentationRefused();
        return refusal;
    case Refusal::InTransition:
        return refusal;
    case Refusal::None:
        break;
    }
    // A screen that is its own presenter, is already presented, or has a parent_ cannot be
    // presented.
    if (presented == presenter || presented->presentation_ || presented->parent_) {
        qCWarning(lcViewController) << "Refusing to present" << presented << ": it is already shown elsewhere";
        return Refusal::AlreadyPresents;
    }

    // The presented screen's presentation_ holds this record; the container callback and the
    // transition callbacks only hold it weakly.
    std::shared_ptr<ModalPresentation> record(new ModalPresentation(presenter, presented));
    // Paired with releaseAdoption when the presentation is cancelled or dismissed.
    presented->adoptIfOrphan(presenter);
    presenter->presented_ = presented;
    presented->presenting_ = presenter;
    presented->presentation_ = record;

    const auto delegate = presented->transitioningDelegate();
    // A Custom style asks the delegate for a controller; without one, and for other styles, the
    // built-in controller is used, which removes the presenter only for FullScreen.
    if (presented->modalPresentationStyle() == ModalPresentationStyle::Custom && delegate)
        record->controller_ = delegate->presentationControllerForPresentedViewController(presented, presenter, source);
    if (!record->controller_)
        record->controller_ = std::make_shared<BuiltInPresentationController>(
            presented, presenter, presented->modalPresentationStyle() == ModalPresentationStyle::FullScreen);
    auto controller = record->controller_;

    // A child of the window covering its whole rect, raised above its content; later resizes reach
    // the controller through onLayout.
    auto* container = new PresentationContainerView(window);
    container->setObjectName(QStringLiteral("presentationContainer"));
    container->setGeometry(window->rect());
    container->show();
    container->raise();
    window->addPresentationContainer(container);
    record->container_ = container;
    controller->container_ = container;
    // Weak, so the container, which lives on until deleteLater runs, does not keep the controller
    // alive.
    std::weak_ptr<ModalPresentationController> weakController = controller;
    container->onLayout = [weakController] {
        if (auto c = weakController.lock()) {
            c->containerViewWillLayoutSubviews();
            c->containerViewDidLayoutSubviews();
        }
    };

    // The view must exist before presentedView() and the frames below are read.
    presented->loadViewIfNeeded();

    std::shared_ptr<AnimatedTransitioning> animator;
    // Without animation there is no animator, and runTransition places the view and completes at
    // once.
    if (animated) {
        if (delegate)
            animator = delegate->animationControllerForPresentedController(presented, presenter, source);
        if (!animator)
            animator = std::make_shared<BuiltInModalAnimator>(presented->modalTransitionStyle(), true);
    }
    // The delegate is asked for an interaction controller only when there is an animator.
    InteractiveTransitioning* interaction =
        animator && delegate ? delegate->interactionControllerForPresentation(animator.get()) : nullptr;

    const bool removesPresenter = controller->shouldRemovePresentersView();
    QWidget* presenterView = presenter->view();
    TransitionContext::Setup setup;
    setup.container = container;
    setup.from = presenter;
    setup.to = presented;
    // The presenter's view takes part in the transition only when it will be removed; otherwise it
    // stays behind as the backdrop.
    setup.fromView = removesPresenter ? presenterView : nullptr;
    setup.toView = controller->presentedView();
    // The presenter's frame in container coordinates; the presenter does not move, so its start
    // and end frames are the same.
    setup.initialFromFrame = ViewTools::convertRect(presenterView->rect(), presenterView, container);
    setup.finalFromFrame = setup.initialFromFrame;
    setup.finalToFrame = controller->frameOfPresentedViewInContainerView();
    setup.animated = animated;

    // The callbacks may run after either screen is deleted; the guards turn that into null checks.
    QPointer<ViewController> presenterGuard(presenter);
    QPointer<ViewController> presentedGuard(presented);
    std::weak_ptr<ModalPresentation> weakRecord = record;
    record->runTransition(
        setup, animator, interaction,
        [=] {
            // Runs inside runTransition, before it returns, so both screens still exist here.
            controller->presentationTransitionWillBegin();
            if (removesPresenter)
                presenterGuard->beginAppearanceTransition(false, animated);
            presentedGuard->beginAppearanceTransition(true, animated);
        },
        [=] {
            // Used only without animation: puts the presented view into the container at its final
            // frame directly.
            if (QWidget* view = controller->presentedView(); view && !container->isAncestorOf(view)) {
                ViewTools::addSubview(container, view);
                view->setGeometry(setup.finalToFrame);
            }
        },
        [=](bool completed) {
            // The record may already be gone when the transition ends.
            auto self = weakRecord.lock();
            if (!self)
                return;
            controller->presentationTransitionDidEnd(completed);
            if (completed) {
                // From here the record counts as settled, so its screens may present and be
                // dismissed again.
                self->phase_ = Phase::Presented;
                // Hidden only after the transition, so the presenter stays visible beneath during
                // the animation.
                if (removesPresenter)
                    self->setPresenterHidden(true);
                if (presenterGuard && removesPresenter)
                    presenterGuard->endAppearanceTransition();
                if (presentedGuard)
                    presentedGuard->endAppearanceTransition();
                if (Window* w = presentedGuard ? presentedGuard->window() : nullptr)
                    w->setNeedsStatusBarAppearanceUpdate();
                if (completion)
                    completion();
                return;
            }
            // Cancelled: the presented screen reports disappearing and the presenter reappearing,
            // then tearDown unlinks both screens.
            if (presentedGuard) {
                presentedGuard->beginAppearanceTransition(false, animated);
                presentedGuard->endAppearanceTransition();
            }
            if (presenterGuard && removesPresenter) {
                presenterGuard->beginAppearanceTransition(true, animated);
                presenterGuard->endAppearanceTransition();
            }
            self->tearDown();
            if (presentedGuard)
                presentedGuard->releaseAdoption();
        });
    return Refusal::None;
}

// --- Dismissing ----------------------------------------------------------------------------------

void ModalPresentation::dismiss(ViewController* requester, bool animated, std::function<void()> completion)
{
    if (!requester)
        return;
    // From a presenter, the screen it presents is dismissed; from a presented screen, itself; a
    // screen that neither presents nor is presented leaves nothing to dismiss.
    ViewController* root = requester->containmentRoot();
    ViewController* target = root->presented_ ? root->presented_.data() : (root->presenting_ ? root : nullptr);
    if (!target)
        return;
    auto record = target->presentation_;
    if (!record || record->phase_ != Phase::Presented) {
        qCWarning(lcViewController) << "Refusing to dismiss" << target << "during a transition";
        return;
    }
    // Screens presented above the one dismissed leave with it, without animation.
    for (ViewController* top = topmostPresented(target); top != target; top = topmostPresented(target)) {
        auto above = top->presentation_;
        if (!above || above->phase_ != Phase::Presented) {
            qCWarning(lcViewController) << "Refusing to dismiss" << target << "during a transition above it";
            return;
        }
        above->dismissAnimated(false, {});
    }
    record->dismissAnimated(animated, std::move(completion));
}

void ModalPresentation::dismissAnimated(bool animated, std::function<void()> completion)
{
    // Keeps this record alive while the method runs, since the presented screen holds the owning
    // reference.
    auto self = shared_from_this();
    ViewController* target = presented_;
    ViewController* presenter = presenter_;
    auto controller = controller_;
    const bool removesPresenter = controller->shouldRemovePresentersView();
    const auto delegate = target->transitioningDelegate();

    std::shared_ptr<AnimatedTransitioning> animator;
    if (animated) {
        if (delegate)
            animator = delegate->animationControllerForDismissedController(target);
        if (!animator)
            animator = std::make_shared<BuiltInModalAnimator>(target->modalTransitionStyle(), false);
    }
    InteractiveTransitioning* interaction =
        animator && delegate ? delegate->interactionControllerForDismissal(animator.get()) : nullptr;

    // The presenter comes back beneath the container before the animation uncovers it.
    setPresenterHidden(false);

    QWidget* presentedView = controller->presentedView();
    QWidget* presenterView = presenter ? presenter->view() : nullptr;
    TransitionContext::Setup setup;
    setup.container = container_;
    setup.from = target;
    setup.to = presenter;
    setup.fromView = presentedView;
    setup.toView = removesPresenter ? presenterView : nullptr;
    // Without a view its frames stay default.
    if (presentedView)
        setup.initialFromFrame = ViewTools::convertRect(presentedView->rect(), presentedView, container_);
    // Start and end frames are set equal for both screens.
    setup.finalFromFrame = setup.initialFromFrame;
    if (presenterView)
        setup.initialToFrame = ViewTools::convertRect(presenterView->rect(), presenterView, container_);
    setup.finalToFrame = setup.initialToFrame;
    setup.animated = animated;

    QPointer<ViewController> targetGuard(target);
    QPointer<ViewController> presenterGuard(presenter);
    std::weak_ptr<ModalPresentation> weakSelf = self;
    // Set before runTransition, so the input guard's name reads dismissing and a second dismiss is
    // refused.
    phase_ = Phase::Dismissing;
    runTransition(
        setup, animator, interaction,
        [=] {
            controller->dismissalTransitionWillBegin();
            if (targetGuard)
                targetGuard->beginAppearanceTransition(false, animated);
            if (presenterGuard && removesPresenter)
                presenterGuard->beginAppearanceTransition(true, animated);
        },
        [] {},
        [=](bool completed) {
            auto record = weakSelf.lock();
            if (!record)
                return;
            controller->dismissalTransitionDidEnd(completed);
            if (completed) {
                // Read before tearDown unlinks the screens.
                Window* window = presenterGuard ? presenterGuard->window() : nullptr;
                record->tearDown();
                if (targetGuard)
                    targetGuard->endAppearanceTransition();
                if (presenterGuard && removesPresenter)
                    presenterGuard->endAppearanceTransition();
                if (window)
                    window->setNeedsStatusBarAppearanceUpdate();
                if (completion)
                    completion();
                // Released last, after the completion has run.
                if (targetGuard)
                    targetGuard->releaseAdoption();
                return;
            }
            // Cancelled: back to Presented, the presenter hidden again if this style removes it,
            // and both appearance changes reversed.
            record->phase_ = Phase::Presented;
            if (removesPresenter)
                record->setPresenterHidden(true);
            if (targetGuard) {
                targetGuard->beginAppearanceTransition(true, animated);
                targetGuard->endAppearanceTransition();
            }
            if (presenterGuard && removesPresenter) {
                presenterGuard->beginAppearanceTransition(false, animated);
                presenterGuard->endAppearanceTransition();
            }
        });
}

void ModalPresentation::abandon(ViewController* presented)
{
    // No transition, no delegate and no appearance calls: only unlinking and removing views.
    if (auto record = presented->presentation_)
        record->tearDown();
    presented->releaseAdoption();
}

// --- Running a transition ------------------------------------------------------------------------

void ModalPresentation::runTransition(const TransitionContext::Setup& setup, std::shared_ptr<AnimatedTransitioning> animator,
                                      InteractiveTransitioning* interaction, const std::function<void()>& willBegin,
                                      const std::function<void()>& placeAtOnce, std::function<void(bool)> didEnd)
{
    // Weak, so the context's handler, stored in a context this record owns, does not keep the
    // record alive.
    std::weak_ptr<ModalPresentation> weakSelf = shared_from_this();
    // The handler is built before the context exists, so it reads the context's address through
    // this holder, filled in right after.
    auto contextHolder = std::make_shared<TransitionContext*>(nullptr);
    context_ = std::make_shared<TransitionContext>(setup, [weakSelf, contextHolder](bool completed) {
        releaseWhenIdle(*contextHolder);
        if (auto self = weakSelf.lock())
            self->transitionEnded(completed);
    });
    *contextHolder = context_.get();
    // Registered so the context can outlive the record until it completes.
    liveContexts().insert(context_);
    coordinator_ = std::make_unique<TransitionCoordinator>(context_);
    animator_ = animator;
    didEnd_ = std::move(didEnd);
    auto context = context_;

    // An input guard is set up only for a non-interactive animation, with the animator's duration
    // as its limit.
    if (animator && !interaction) {
        QString name;
        QDebug(&name).nospace() << (phase_ == Phase::Dismissing ? "dismissing " : "presenting ") << presented_.data();
        // transitionDuration is in seconds; 0.35 becomes 350 ms.
        const auto duration = std::chrono::milliseconds(qRound64(animator->transitionDuration(*context) * 1000.0));
        std::weak_ptr<TransitionContext> guarded = context;
        inputGuard_ = std::make_unique<TransitionInputGuard>(setup.container ? setup.container->window() : nullptr,
                                                             name, duration, [weakSelf, guarded] {
                                                                 auto self = weakSelf.lock();
                                                                 auto overrun = guarded.lock();
                                                                 if (self && overrun)
                                                                     self->finishOverrunTransition(*overrun);
                                                             });
    }
    willBegin();
    if (!animator) {
        placeAtOnce();
        context->completeTransition(true);
        return;
    }
    if (interaction) {
        // An interactive transition needs an interruptible animator; without one it falls back to
        // the plain animation below.
        if (auto interruptible = animator->interruptibleAnimatorForTransition(*context)) {
            context->setInterruptibleAnimator(interruptible);
            coordinator_->attach(interruptible);
            interaction->startInteractiveTransition(context);
            return;
        }
    }
    coordinator_->runAlone(animator->transitionDuration(*context));
    animator->animateTransition(*context);
}

void ModalPresentation::finishOverrunTransition(TransitionContext& context)
{
    // Ignores a context that is no longer this record's current one or that has already completed.
    if (context_.get() != &context || context.isCompleted())
        return;
    // The arriving view is shown whole where the transition would have left it; a leaving
    // presented view goes with the presentation's end.
    if (QWidget* view = context.viewForKey(TransitionContext::Key::To)) {
        ViewController* arriving = context.viewControllerForKey(TransitionContext::Key::To);
        // Only a presenting transition places the view; when dismissing, the arriving view is the
        // presenter's, and it is only made fully opaque.
        if (phase_ == Phase::Presenting && container_) {
            if (!container_->isAncestorOf(view))
                ViewTools::addSubview(container_, view);
            view->setGeometry(context.finalFrameForViewController(arriving));
        }
        ViewTools::setAlpha(view, 1.0);
    }
    context.completeTransition(true);
}

void ModalPresentation::transitionEnded(bool completed)
{
    // Keeps the record alive, since didEnd may tear it down and drop the presented screen's
    // reference.
    auto self = shared_from_this();
    // Moved into locals first, so the record is between transitions (coordinator() is null) while
    // didEnd and the retries run, and this transition's objects live until the method returns.
    auto context = std::move(context_);
    auto coordinator = std::move(coordinator_);
    auto animator = std::move(animator_);
    auto didEnd = std::move(didEnd_);
    QPointer<Window> window = presenter_ ? presenter_->window() : nullptr;
    // Dropped before didEnd, so its limit cannot fire for a transition that has already ended.
    inputGuard_.reset();
    if (coordinator)
        coordinator->transitionDidEnd();
    if (didEnd)
        didEnd(completed);
    if (animator)
        animator->animationEnded(completed);
    if (window)
        window->keepFocusInFront();
    // Every transition's end is where queued presentations get another try.
    retryWaitingPresentations();
}

void ModalPresentation::tearDown()
{
    // Keeps the record alive, since resetting presentation_ below may drop its last owning
    // reference.
    auto self = shared_from_this();
    if (container_) {
        if (presented_ && presented_->view_ && container_->isAncestorOf(presented_->view_))
            ViewTools::removeFromSuperview(presented_->view_);
        container_->hide();
        container_->deleteLater();
        container_ = nullptr;
    }
    setPresenterHidden(false);
    // Unlinks only if the presenter still points at this screen.
    if (presenter_ && presenter_->presented_ == presented_)
        presenter_->presented_ = nullptr;
    if (presented_) {
        presented_->presenting_ = nullptr;
        presented_->presentation_.reset();
    }
}
