/*
 * Implements a screen's life cycle: lazy view loading, containment with ownership by adoption, an
 * appearance state machine forwarded to child screens, and modal-presentation queries. An event
 * filter on the view turns resizes into viewDidLayoutSubviews and parent changes into appearance
 * calls for the child screen. ModalPresentation, a friend, does the presenting and dismissing; the
 * queries here read presented_ and presenting_ on the containment root and presentation_ on the
 * screen itself.
 */
#include "platform/views/ViewController.h"

#include <QEvent>
#include <QLoggingCategory>

#include "platform/views/LivePointers.h"
#include "platform/views/ModalPresentation.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Storyboard.h"
#include "platform/views/Window.h"

// Defined here once; the input guard declares and logs to the same category.
Q_LOGGING_CATEGORY(lcViewController, "sonarium.views")

ViewController::ViewController(QObject* parent) : QObject(parent) {}

ViewController::~ViewController()
{
    // A screen that still presents another hands it to ModalPresentation::abandon before its own
    // presentation record goes.
    if (presented_)
        ModalPresentation::abandon(presented_);
    // The presentation record removes its container (and shows a hidden presenter again).
    presentation_.reset();
    // parent_ is a QPointer, so a parent already deleted is skipped.
    if (parent_)
        parent_->children_.removeAll(this);
    if (view_) {
        // The filter goes first, so no event the view gets while being deleted comes back to this
        // half-destroyed screen.
        view_->removeEventFilter(this);
        delete view_.data();
    }
}

QWidget* ViewController::view()
{
    loadViewIfNeeded();
    return view_;
}

void ViewController::loadViewIfNeeded()
{
    // loadingView_ stops recursion: a loadView override that calls view() gets null instead of
    // loading again.
    if (view_ || loadingView_)
        return;
    loadingView_ = true;
    loadView();
    // A loadView that sets no view still ends with a plain widget; viewDidLoad runs after the flag
    // is cleared, so view() inside it answers the loaded view.
    if (!view_)
        setView(new QWidget);
    loadingView_ = false;
    viewDidLoad();
}

void ViewController::loadView()
{
    setView(new QWidget);
}

void ViewController::setView(QWidget* view)
{
    // The filter moves from the old view to the new one; the old view is not deleted here.
    if (view_ == view)
        return;
    if (view_)
        view_->removeEventFilter(this);
    view_ = view;
    if (view_)
        view_->installEventFilter(this);
}

Window* ViewController::window() const
{
    // Null also when the view's top-level widget is not a Window.
    return view_ ? qobject_cast<Window*>(view_->window()) : nullptr;
}

void ViewController::setTitle(const QString& title)
{
    if (title_ == title)
        return;
    title_ = title;
    // Only the top screen's title is shown in the navigation bar, so only then is it refreshed.
    if (auto* navigation = navigationController(); navigation && navigation->topViewController() == this)
        navigation->navigationBarNeedsUpdate();
}

bool ViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view_) {
        if (event->type() == QEvent::Resize)
            viewDidLayoutSubviews();
        else if (event->type() == QEvent::ParentChange)
            followViewParentChange();
    }
    // Never consumes the event; it is only observed.
    return QObject::eventFilter(watched, event);
}

// --- Containment ---------------------------------------------------------------------------------

QList<ViewController*> ViewController::childViewControllers() const
{
    return livePointers(children_);
}

void ViewController::addChildViewController(ViewController* child)
{
    // Null, self or an existing child does nothing, so willMove is not called twice.
    if (!child || child == this || child->parent_ == this)
        return;
    if (child->parent_)
        child->removeFromParentViewController();
    child->willMoveToParentViewController(this);
    child->parent_ = this;
    children_.append(child);
    // QObject ownership is taken only when the child has no owner yet.
    child->adoptIfOrphan(this);
}

void ViewController::removeFromParentViewController()
{
    ViewController* oldParent = parent_;
    if (!oldParent)
        return;
    oldParent->children_.removeAll(this);
    // Cleared before didMoveToParentViewController, so the callback already sees no parent.
    parent_ = nullptr;
    didMoveToParentViewController(nullptr);
    // Last, so didMove runs before a possible deleteLater.
    releaseAdoption();
}

void ViewController::willMoveToParentViewController(ViewController*) {}
void ViewController::didMoveToParentViewController(ViewController*) {}

NavigationController* ViewController::navigationController() const
{
    // The nearest NavigationController up the parent chain wins.
    for (ViewController* ancestor = parent_; ancestor; ancestor = ancestor->parent_)
        if (auto* navigation = qobject_cast<NavigationController*>(ancestor))
            return navigation;
    return nullptr;
}

ViewController* ViewController::containmentRoot()
{
    ViewController* root = this;
    while (root->parent_)
        root = root->parent_;
    return root;
}

void ViewController::adoptIfOrphan(QObject* owner)
{
    // A screen with a QObject owner is never adopted, and a second adoption is ignored.
    if (parent() || adopted_)
        return;
    setParent(owner);
    adopted_ = true;
}

void ViewController::releaseAdoption()
{
    if (!adopted_)
        return;
    adopted_ = false;
    setParent(nullptr);
    // Deferred, so the screen stays valid until control returns to the event loop.
    deleteLater();
}

// A child screen whose view enters or leaves its parent's view while the parent is on screen
// appears or disappears with it.
void ViewController::followViewParentChange()
{
    ViewController* parent = parent_;
    // Parents that manage their children's appearance, or whose view is not loaded, are left
    // alone.
    if (!parent || !parent->shouldAutomaticallyForwardAppearanceMethods() || !parent->view_)
        return;
    const bool inside = view_ && parent->view_->isAncestorOf(view_);
    const auto parentState = parent->appearance_;
    if (inside && (appearance_ == AppearanceState::Disappeared || appearance_ == AppearanceState::Disappearing)) {
        // Parent appearing: the child begins with the parent's animated flag and ends when the
        // parent's end forwards to it. Parent appeared: begin and end at once, unanimated. Parent
        // disappeared: nothing now; the child appears with the parent later.
        if (parentState == AppearanceState::Appearing) {
            beginAppearanceTransition(true, parent->appearanceAnimated_);
        } else if (parentState == AppearanceState::Appeared) {
            beginAppearanceTransition(true, false);
            endAppearanceTransition();
        }
    } else if (!inside && (appearance_ == AppearanceState::Appeared || appearance_ == AppearanceState::Appearing)) {
        // Leaving the parent's view, the child disappears at once, whatever the parent's state.
        beginAppearanceTransition(false, false);
        endAppearanceTransition();
    }
}

// --- Appearance ----------------------------------------------------------------------------------

QList<ViewController*> ViewController::childrenForAppearanceForwarding() const
{
    QList<ViewController*> children;
    if (!shouldAutomaticallyForwardAppearanceMethods() || !view_)
        return children;
    for (ViewController* child : childViewControllers())
        if (child->view_ && !child->view_->isHidden() && view_->isAncestorOf(child->view_))
            children.append(child);
    return children;
}

void ViewController::beginAppearanceTransition(bool isAppearing, bool animated)
{
    const auto target = isAppearing ? AppearanceState::Appearing : AppearanceState::Disappearing;
    const auto settled = isAppearing ? AppearanceState::Appeared : AppearanceState::Disappeared;
    // Appearing or Appeared plus begin(true) does nothing, while Disappearing plus begin(true)
    // turns into Appearing, which is how a cancelled transition reverses.
    if (appearance_ == target || appearance_ == settled)
        return;
    // Loading here makes viewDidLoad precede viewWillAppear.
    loadViewIfNeeded();
    appearance_ = target;
    appearanceAnimated_ = animated;
    if (isAppearing)
        viewWillAppear(animated);
    else
        viewWillDisappear(animated);
    // Children begin after this screen's own will-call, parent first.
    for (ViewController* child : childrenForAppearanceForwarding())
        child->beginAppearanceTransition(isAppearing, animated);
}

void ViewController::endAppearanceTransition()
{
    if (appearance_ == AppearanceState::Appearing) {
        appearance_ = AppearanceState::Appeared;
        viewDidAppear(appearanceAnimated_);
        emit appeared();
    } else if (appearance_ == AppearanceState::Disappearing) {
        appearance_ = AppearanceState::Disappeared;
        viewDidDisappear(appearanceAnimated_);
    } else {
        // Nothing in progress: no callback, and nothing forwarded.
        return;
    }
    // Forwarded to every child; a child with no change in progress returns at the else branch.
    for (ViewController* child : childViewControllers())
        child->endAppearanceTransition();
}

// --- Presentation --------------------------------------------------------------------------------

void ViewController::presentViewController(ViewController* controller, bool animated, std::function<void()> completion)
{
    ModalPresentation::present(this, controller, animated, std::move(completion));
}

void ViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion)
{
    ModalPresentation::dismiss(this, animated, std::move(completion));
}

ViewController* ViewController::presentedViewController() const
{
    auto* self = const_cast<ViewController*>(this);
    // Presentation links live on the containment root, so a child screen answers for its outermost
    // screen.
    return self->containmentRoot()->presented_;
}

ViewController* ViewController::presentingViewController() const
{
    auto* self = const_cast<ViewController*>(this);
    return self->containmentRoot()->presenting_;
}

bool ViewController::isBeingPresented() const
{
    return presentation_ && presentation_->isPresenting();
}

bool ViewController::isBeingDismissed() const
{
    return presentation_ && presentation_->isDismissing();
}

void ViewController::setTransitioningDelegate(std::shared_ptr<TransitioningDelegate> delegate)
{
    transitioningDelegate_ = std::move(delegate);
}

ModalPresentationController* ViewController::presentationController() const
{
    return presentation_ ? presentation_->controller() : nullptr;
}

TransitionCoordinator* ViewController::transitionCoordinator() const
{
    auto* self = const_cast<ViewController*>(this);
    ViewController* root = self->containmentRoot();
    // The root's own presentation record first, then the record of the screen the root presents.
    if (root->presentation_ && root->presentation_->coordinator())
        return root->presentation_->coordinator();
    if (root->presented_ && root->presented_->presentation_)
        return root->presented_->presentation_->coordinator();
    return nullptr;
}

// --- Segues --------------------------------------------------------------------------------------

void ViewController::performSegueWithIdentifier(const QString& identifier, QObject* sender)
{
    auto segue = Storyboard::segueFrom(this, identifier);
    if (!segue) {
        qCWarning(lcViewController) << "No segue" << identifier << "from scene" << storyboardName_ << sceneIdentifier_;
        return;
    }
    // Prepared before perform, so the destination is configured before it is shown.
    prepareForSegue(*segue, sender);
    segue->perform();
}

void ViewController::prepareForSegue(StoryboardSegue&, QObject*) {}

// --- Status bar ----------------------------------------------------------------------------------

void ViewController::setNeedsStatusBarAppearanceUpdate()
{
    if (Window* w = window())
        w->setNeedsStatusBarAppearanceUpdate();
}
