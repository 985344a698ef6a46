/*
 * Keeps up to two child controllers and lays them out side by side. setViewControllers removes
 * children missing from the new list, then adopts new ones, adding their views only once this view
 * is loaded. loadView adds views for children adopted before it. Layout splits the width between
 * the children in their child order.
 */
#include "platform/views/SplitViewController.h"

#include "platform/views/ViewTools.h"

void SplitViewController::setViewControllers(const QList<ViewController*>& controllers)
{
    for (ViewController* child : childViewControllers()) {
        if (controllers.contains(child))
            continue;
        child->willMoveToParentViewController(nullptr);
        if (child->isViewLoaded())
            ViewTools::removeFromSuperview(child->view());
        child->removeFromParentViewController();
    }
    // Only the first two controllers are taken; any others are ignored. Controllers already
    // children are left alone.
    for (ViewController* controller : controllers.mid(0, 2)) {
        if (controller->parentViewController() == this)
            continue;
        addChildViewController(controller);
        if (isViewLoaded())
            ViewTools::addSubview(view(), controller->view());
        controller->didMoveToParentViewController(this);
    }
    if (isViewLoaded())
        viewDidLayoutSubviews();
}

void SplitViewController::loadView()
{
    setView(new QWidget);
    for (ViewController* child : childViewControllers())
        ViewTools::addSubview(view(), child->view());
}

void SplitViewController::viewDidLayoutSubviews()
{
    const auto children = childViewControllers();
    const QRect bounds = view()->rect();
    if (children.size() == 1) {
        children.first()->view()->setGeometry(bounds);
    } else if (children.size() == 2) {
        // A 900-wide view gives the first child 300 and the second 600. With no children nothing
        // is laid out.
        const int primary = bounds.width() / 3;
        children.first()->view()->setGeometry(0, 0, primary, bounds.height());
        children.last()->view()->setGeometry(primary, 0, bounds.width() - primary, bounds.height());
    }
}
