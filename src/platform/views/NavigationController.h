#pragma once
#include <QList>
#include <QPointer>

#include "platform/views/ViewController.h"

class NavigationBar;
class ViewPropertyAnimator;

/// A stack of screens: the top one fills the area below the navigation bar; pushing slides
/// the new screen in from the right while the old one moves a third of the way left, popping
/// reverses it. The screens get their appearance calls in the platform's order (see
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
    enum class Direction { Push, Pop };

    QRect contentFrame() const;
    void layoutBarAndContent();
    /// Moves from `from` to the stack's new top, animating in `direction`; `leaving` are the
    /// screens that left the stack and are released at the end.
    void transition(ViewController* from, Direction direction, bool animated, QList<ViewController*> leaving);
    void completeRunningTransition();
    void detach(const QList<ViewController*>& leaving);

    QList<QPointer<ViewController>> stack_;
    NavigationBar* bar_ = nullptr;
    QWidget* content_ = nullptr;
    bool barHidden_ = false;
    QPointer<ViewPropertyAnimator> running_;
};
