#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

#include "platform/views/NavigationItem.h"

class ModalPresentation;
class ModalPresentationController;
class NavigationController;
class StoryboardSegue;
class TransitionCoordinator;
class TransitioningDelegate;
class Window;

/// How a presented screen covers its presenter: full screen (the presenter's view leaves the
/// window until the dismissal), over full screen (the presenter stays visible beneath), or
/// custom (a presentation controller from the transitioning delegate decides).
enum class ModalPresentationStyle { FullScreen, OverFullScreen, Custom };

/// The built-in animation of a presentation without an animator of its own.
enum class ModalTransitionStyle { CoverVertical, CrossDissolve };

/// Orientation masks, with the platform's bit values (portrait 2, upside down 4, ...).
namespace InterfaceOrientationMask {
enum : int {
    Portrait = 1 << 1,
    PortraitUpsideDown = 1 << 2,
    LandscapeRight = 1 << 3,
    LandscapeLeft = 1 << 4,
    Landscape = LandscapeLeft | LandscapeRight,
    AllButUpsideDown = Portrait | Landscape,
    All = Portrait | PortraitUpsideDown | Landscape,
};
}

/// One screen: it owns a view (a widget tree made on first use), takes part in containment
/// (parent and child screens), navigation stacks and modal presentation, and is told about its
/// life cycle in the platform's order:
///
///   viewDidLoad once, when the view is first asked for;
///   viewWillAppear / viewDidAppear around the transition that brings it on screen;
///   viewWillDisappear / viewDidDisappear around the one that takes it away.
///
/// A push or modal presentation calls, in this order: the new screen's viewDidLoad, the old
/// one's viewWillDisappear, the new one's viewWillAppear, (the animation), the old one's
/// viewDidDisappear, the new one's viewDidAppear. A pop or dismissal mirrors it. A presentation
/// that keeps the presenter visible (over full screen, most custom ones) leaves the presenter
/// without calls. A cancelled interactive transition reverses the calls it began.
///
/// Child screens get the same calls as their parent while their view is inside the parent's
/// view; a child whose view is added to a parent already on screen appears then.
///
/// Ownership: a screen pushed, presented, added as a child or made a window's root without a
/// QObject owner is owned by that container and deleted once it has left it (popped, dismissed,
/// removed). Give a screen an owner to keep it beyond that.
///
/// Main thread only.
class ViewController : public QObject {
    Q_OBJECT
public:
    enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };

    explicit ViewController(QObject* parent = nullptr);
    ~ViewController() override;

    // --- View ----------------------------------------------------------------------------------
    /// The root view, loaded (loadView, then viewDidLoad) on first use.
    QWidget* view();
    bool isViewLoaded() const { return view_ != nullptr; }
    void loadViewIfNeeded();
    /// The window the view is in, or none.
    Window* window() const;

    QString title() const { return title_; }
    void setTitle(const QString& title);
    NavigationItem& navigationItem() { return navigationItem_; }

    // --- Containment ---------------------------------------------------------------------------
    ViewController* parentViewController() const { return parent_; }
    QList<ViewController*> childViewControllers() const;
    /// Adds `child` (willMoveToParentViewController(this) is called); the caller then puts the
    /// child's view into this view and calls child->didMoveToParentViewController(this).
    void addChildViewController(ViewController* child);
    /// Leaves the parent (didMoveToParentViewController(nullptr) is called); the caller first
    /// calls willMoveToParentViewController(nullptr) and takes the view out.
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController* parent);
    virtual void didMoveToParentViewController(ViewController* parent);
    /// The nearest navigation stack this screen is in, or none.
    NavigationController* navigationController() const;

    // --- Modal presentation --------------------------------------------------------------------
    /// Presents `controller` over this screen (from the outermost screen of this screen's
    /// containment, as the platform does). While this screen, or the one it presents, is in a
    /// transition, the presentation waits for that transition to end and then goes on (on the
    /// screen in front of this screen's window when this screen has gone meanwhile). Refused
    /// with a logged warning, and `controller`'s presentationRefused(), while this screen
    /// already presents a settled screen or when it is not in a window.
    void presentViewController(ViewController* controller, bool animated, std::function<void()> completion = {});
    /// Dismisses what this screen presents, or this screen when it is the presented one.
    /// Screens presented above the dismissed one leave with it.
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
    ViewController* presentedViewController() const;
    ViewController* presentingViewController() const;
    bool isBeingPresented() const;
    bool isBeingDismissed() const;

    ModalPresentationStyle modalPresentationStyle() const { return presentationStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle style) { presentationStyle_ = style; }
    ModalTransitionStyle modalTransitionStyle() const { return transitionStyle_; }
    void setModalTransitionStyle(ModalTransitionStyle style) { transitionStyle_ = style; }
    /// Supplies the presentation controller and animators when this screen is presented.
    std::shared_ptr<TransitioningDelegate> transitioningDelegate() const { return transitioningDelegate_; }
    void setTransitioningDelegate(std::shared_ptr<TransitioningDelegate> delegate);
    /// The presentation controller while this screen is presented.
    ModalPresentationController* presentationController() const;
    /// The running modal transition this screen takes part in, or none.
    TransitionCoordinator* transitionCoordinator() const;

    // --- Storyboard scenes ---------------------------------------------------------------------
    QString storyboardName() const { return storyboardName_; }
    QString sceneIdentifier() const { return sceneIdentifier_; }
    /// Follows the named segue of this screen's scene: builds the destination, lets this screen
    /// prepare it, then pushes it (or presents it when there is no navigation stack) or presents
    /// it. An unknown identifier is logged and does nothing.
    void performSegueWithIdentifier(const QString& identifier, QObject* sender = nullptr);
    virtual void prepareForSegue(StoryboardSegue& segue, QObject* sender);

    // --- Status bar and orientation ------------------------------------------------------------
    /// 0 dark content, 1 light content.
    virtual int preferredStatusBarStyle() const { return 0; }
    /// Asks the window to read the status-bar style of the screen in front again.
    void setNeedsStatusBarAppearanceUpdate();
    virtual int supportedInterfaceOrientations() const { return InterfaceOrientationMask::AllButUpsideDown; }
    virtual bool shouldAutorotate() const { return true; }

    /// Sets the colours, images and fonts that depend on the colour scheme; the scheme refresh
    /// of the interface kit calls it. Empty by default.
    virtual void setupSchemeDependentUI() {}

    // --- Appearance (driven by containers and transitions) -------------------------------------
    AppearanceState appearanceState() const { return appearance_; }
    /// Starts an appearance change (viewWillAppear / viewWillDisappear), forwarded to the child
    /// screens this screen forwards to. Repeating the change in progress does nothing.
    void beginAppearanceTransition(bool isAppearing, bool animated);
    /// Ends the change in progress (viewDidAppear / viewDidDisappear), forwarded likewise.
    void endAppearanceTransition();

    /// The outermost screen of this screen's containment (itself when it has no parent).
    ViewController* containmentRoot();

signals:
    /// The screen has appeared (after viewDidAppear).
    void appeared();
    /// A presentation of this screen was refused: it is not shown, and nothing owns it.
    void presentationRefused();

protected:
    /// Makes the root view; the default is a plain widget. Call setView() from an override.
    virtual void loadView();
    void setView(QWidget* view);
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { Q_UNUSED(animated) }
    virtual void viewDidAppear(bool animated) { Q_UNUSED(animated) }
    virtual void viewWillDisappear(bool animated) { Q_UNUSED(animated) }
    virtual void viewDidDisappear(bool animated) { Q_UNUSED(animated) }
    /// After the view changed its size.
    virtual void viewDidLayoutSubviews() {}

    /// Child screens whose view is shown inside this view get this screen's appearance calls.
    /// Containers that manage their children's appearance themselves answer false.
    virtual bool shouldAutomaticallyForwardAppearanceMethods() const { return true; }
    /// The children that get this screen's appearance calls; the default is every child whose
    /// view is shown inside this view.
    virtual QList<ViewController*> childrenForAppearanceForwarding() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ModalPresentation;
    friend class NavigationController;
    friend class Storyboard;
    friend class Window;

    /// Becomes owned by `owner` when it has no owner yet (see the class comment).
    void adoptIfOrphan(QObject* owner);
    /// Deletes this screen later when a container adopted it.
    void releaseAdoption();
    void followViewParentChange();

    QPointer<QWidget> view_;
    bool loadingView_ = false;
    QString title_;
    NavigationItem navigationItem_;
    QPointer<ViewController> parent_;
    QList<QPointer<ViewController>> children_;
    QPointer<ViewController> presented_;
    QPointer<ViewController> presenting_;
    std::shared_ptr<ModalPresentation> presentation_;
    ModalPresentationStyle presentationStyle_ = ModalPresentationStyle::FullScreen;
    ModalTransitionStyle transitionStyle_ = ModalTransitionStyle::CoverVertical;
    std::shared_ptr<TransitioningDelegate> transitioningDelegate_;
    AppearanceState appearance_ = AppearanceState::Disappeared;
    bool appearanceAnimated_ = false;
    bool adopted_ = false;
    QString storyboardName_;
    QString sceneIdentifier_;
};
