#pragma once
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

#include "platform/views/TransitionContext.h"

class AnimatedTransitioning;
class InteractiveTransitioning;
class ModalPresentationController;
class TransitionCoordinator;
class TransitionInputGuard;
class ViewController;

/// One modal presentation, from the start of presenting to the end of dismissing: the container
/// view over the window, the presentation controller, and the running transition. The presented
/// screen holds it. ViewController's present and dismiss calls come here; nothing else should.
/// Main thread only.
class ModalPresentation : public std::enable_shared_from_this<ModalPresentation> {
public:
    /// Presents now, or once the transition that keeps `source` from presenting has ended.
    static void present(ViewController* source, ViewController* presented, bool animated, std::function<void()> completion);
    static void dismiss(ViewController* requester, bool animated, std::function<void()> completion);
    /// The presenter is going away: removes the presentation without transition or calls.
    static void abandon(ViewController* presented);
    /// Whether `source` would present a screen now: its presenting screen is in a window, shows
    /// nothing and is not in a transition.
    static bool canPresentOn(ViewController* source);

    ~ModalPresentation();

    ModalPresentationController* controller() const { return controller_.get(); }
    /// The coordinator of the running transition; none between transitions.
    TransitionCoordinator* coordinator() const { return coordinator_.get(); }
    bool isPresenting() const { return phase_ == Phase::Presenting; }
    bool isDismissing() const { return phase_ == Phase::Dismissing; }

private:
    enum class Phase { Presenting, Presented, Dismissing };
    enum class Refusal { None, AlreadyPresents, NotInWindow, InTransition };
    static Refusal refusalOf(ViewController* presenter);
    /// Presents now, or refuses; InTransition is answered without presenting, for the caller to wait.
    static Refusal presentNow(ViewController* source, ViewController* presented, bool animated,
                              std::function<void()> completion);
    /// Tries the presentations that waited for a transition again, in the order they were asked.
    static void retryWaitingPresentations();

    ModalPresentation(ViewController* presenter, ViewController* presented);

    void dismissAnimated(bool animated, std::function<void()> completion);
    /// Runs one transition: creates its context and coordinator, calls `willBegin`, then lets
    /// the interaction controller or the animator run it (or `placeAtOnce` without animation).
    /// `didEnd` gets whether it completed.
    void runTransition(const TransitionContext::Setup& setup, std::shared_ptr<AnimatedTransitioning> animator,
                       InteractiveTransitioning* interaction, const std::function<void()>& willBegin,
                       const std::function<void()>& placeAtOnce, std::function<void(bool)> didEnd);
    /// A transition still running at its input guard's limit is completed: the screen arriving
    /// is shown whole, one leaving is gone, and the next presentation can follow.
    void finishOverrunTransition(TransitionContext& context);
    void transitionEnded(bool completed);
    QWidget* presenterHost() const;
    void setPresenterHidden(bool hidden);
    /// Takes the presented view out, removes the container and unlinks both screens.
    void tearDown();

    QPointer<ViewController> presenter_;
    QPointer<ViewController> presented_;
    std::shared_ptr<ModalPresentationController> controller_;
    QPointer<QWidget> container_;
    std::shared_ptr<TransitionContext> context_;
    std::unique_ptr<TransitionCoordinator> coordinator_;
    std::shared_ptr<AnimatedTransitioning> animator_;
    std::function<void(bool)> didEnd_;
    std::unique_ptr<TransitionInputGuard> inputGuard_;
    Phase phase_ = Phase::Presenting;
    bool presenterHidden_ = false;
};
