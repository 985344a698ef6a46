/*
 * Keeps several child screens and shows only the selected one, which fills the container's view;
 * the others' views are hidden. Appearance callbacks are not forwarded automatically.
 * setSelectedIndex() and setViewControllers() wrap the change in begin/end appearance transitions
 * only while the container itself has appeared, and childrenForAppearanceForwarding() gives the
 * base class only the selected child. showSelected() does the view work and does nothing until the
 * view is loaded, which is why loadView() calls it again.
 */
#include "platform/views/TabBarController.h"

#include "platform/views/ViewTools.h"

void TabBarController::setViewControllers(const QList<ViewController*>& controllers)
{
    ViewController* previous = selectedViewController();
    // Children missing from the new list are detached. Only the previously selected one gets a
    // disappearance, since only its view was showing.
    const bool onScreen = appearanceState() == AppearanceState::Appeared;
    for (ViewController* child : childViewControllers()) {
        if (controllers.contains(child))
            continue;
        child->willMoveToParentViewController(nullptr);
        if (child == previous && onScreen)
            child->beginAppearanceTransition(false, false);
        if (child->isViewLoaded())
            ViewTools::removeFromSuperview(child->view());
        if (child == previous && onScreen)
            child->endAppearanceTransition();
        child->removeFromParentViewController();
    }
    for (ViewController* controller : controllers) {
        // Controllers already parented here are skipped, so they keep their place in
        // childViewControllers(), which is the order selectedIndex_ indexes.
        if (controller->parentViewController() == this)
            continue;
        addChildViewController(controller);
        controller->didMoveToParentViewController(this);
    }
    // An empty list gives -1, which selectedViewController() turns into null.
    selectedIndex_ = controllers.isEmpty() ? -1 : 0;
    showSelected();
}

ViewController* TabBarController::selectedViewController() const
{
    const auto children = childViewControllers();
    return selectedIndex_ >= 0 && selectedIndex_ < children.size() ? children.at(selectedIndex_) : nullptr;
}

void TabBarController::setSelectedIndex(int index)
{
    // Out-of-range indexes and the current index change nothing.
    if (index < 0 || index >= childViewControllers().size() || index == selectedIndex_)
        return;
    ViewController* previous = selectedViewController();
    const bool onScreen = appearanceState() == AppearanceState::Appeared;
    selectedIndex_ = index;
    ViewController* next = selectedViewController();
    // Both begins come before the views swap and both ends after it, so the old screen starts
    // disappearing before the new one starts appearing.
    if (onScreen && previous)
        previous->beginAppearanceTransition(false, false);
    if (onScreen)
        next->beginAppearanceTransition(true, false);
    showSelected();
    if (onScreen && previous)
        previous->endAppearanceTransition();
    if (onScreen)
        next->endAppearanceTransition();
}

QList<ViewController*> TabBarController::childrenForAppearanceForwarding() const
{
    if (ViewController* selected = selectedViewController())
        return {selected};
    return {};
}

void TabBarController::loadView()
{
    setView(new QWidget);
    showSelected();
}

void TabBarController::viewDidLayoutSubviews()
{
    if (ViewController* selected = selectedViewController(); selected && selected->isViewLoaded())
        selected->view()->setGeometry(view()->rect());
}

void TabBarController::showSelected()
{
    if (!isViewLoaded())
        return;
    for (ViewController* child : childViewControllers()) {
        // Unselected children are hidden only when their view is already loaded, so no view is
        // built just to be hidden.
        if (child == selectedViewController()) {
            ViewTools::addSubview(view(), child->view());
            child->view()->setGeometry(view()->rect());
        } else if (child->isViewLoaded()) {
            child->view()->hide();
        }
    }
}
