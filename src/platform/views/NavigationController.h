#pragma once
#include <QList>
#include <QPointer>

#include <memory>

#include "platform/views/ViewController.h"

class AnimatedTransitioning;
class NavigationBar;
class NavigationController;
class TransitionContext;
class ViewPropertyAnimator;

enum class NavigationOperation { Push, Pop };

/// Chooses how a navigation stack animates a change of its top screen. No animator (the
/// default answer) keeps the built-in slide.
/// Main thread only.
class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual std::shared_ptr<AnimatedTransitioning> animationControllerForOperation(NavigationController* navigationController,
                                                                                   NavigationOperation operation,
                                                                                   ViewController* from, ViewController* to)
    {
        (void)navigationController, (void)operation, (void)from, (void)to;
        return nullptr;
    }
};

/// A stack of screens: the top one fills the area below the navigation bar; pushing slides
/// the new screen in from the right while the old one moves a third of the way left, popping
/// reverses it. A delegate may answer an animator of its own for an animated change; it runs in
/// the stack's content area (the context's container), with the incoming view already placed
/// there at its final frame. The screens get their appearance calls in the platform's order (see
/// ViewController). A push or pop while one is animating first completes the running one.
/// Screens pushed without an owner are deleted once popped.
/// Main thread only.
class NavigationController : public ViewController {
    Q_OBJECT
public:
    static constexpr double kTransitionDuration = 0.35;

    explicit NavigationController(ViewController* rootViewController = nullptr, QObject* parent = nullptr);

    QList<ViewController*> viewControllers() const;
    /// Replaces the stack; the new top appears (with the push or pop animation when asked).
    void setViewControllers(const QList<ViewController*>& controllers, bool animated);
    ViewController* topViewController() const;
    /// The top screen, or what it presents.
    ViewController* visibleViewController() const;

    void pushViewController(ViewController* controller, bool animated);
    /// Answers the popped screen (none when only the root is left).
    ViewController* popViewControllerAnimated(bool animated);
    QList<ViewController*> popToRootViewControllerAnimated(bool animated);
    QList<ViewController*> popToViewController(ViewController* controller, bool animated);

    /// True while a push or pop animates.
    bool isTransitioning() const;

    /// Not owned; it must outlive the stack or be cleared first (none: the built-in slide).
    NavigationControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(NavigationControllerDelegate* delegate) { delegate_ = delegate; }

    NavigationBar* navigationBar();
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden);

    /// Shows the top screen's title and items again (a screen changed them).
    void navigationBarNeedsUpdate();

protected:
    void loadView() override;
    void viewDidLayoutSubviews() override;
    bool shouldAutomaticallyForwardAppearanceMethods() const override { return false; }
    QList<ViewController*> childrenForAppearanceForwarding() const override;

private:
    QRect contentFrame() const;
    void layoutBarAndContent();
    /// Moves from `from` to the stack's new top, animating as `operation`; `leaving` are the
    /// screens that left the stack and are released at the end.
    void transition(ViewController* from, NavigationOperation operation, bool animated, QList<ViewController*> leaving);
    /// Hands the change to the delegate's animator; `finish` runs when it reports the end.
    void runCustomTransition(std::shared_ptr<AnimatedTransitioning> animator, ViewController* from, ViewController* to,
                             std::function<void()> finish);
    void completeRunningTransition();
    void detach(const QList<ViewController*>& leaving);

    QList<QPointer<ViewController>> stack_;
    NavigationBar* bar_ = nullptr;
    QWidget* content_ = nullptr;
    bool barHidden_ = false;
    QPointer<ViewPropertyAnimator> running_;
    NavigationControllerDelegate* delegate_ = nullptr;
    // The delegate's transition while it runs (its context keeps itself and the animator alive
    // until it completes, also when this stack goes first).
    std::weak_ptr<TransitionContext> customContext_;
    std::weak_ptr<AnimatedTransitioning> customAnimator_;
};
