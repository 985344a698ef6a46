/*
 * Walks down from the key window's root screen to find either the screen in front or the innermost
 * navigation stack. Both searches recurse through presented screens, split views, navigation
 * stacks and tab containers, and each container picks one child to descend into. They differ in
 * order and fallbacks: the front-screen search stops at the first plain screen, while the
 * navigation search also looks through a plain screen's first child and gives none where no stack
 * is found.
 */
#include "platform/views/ViewControllerLookup.h"

#include "platform/views/NavigationController.h"
#include "platform/views/SplitViewController.h"
#include "platform/views/TabBarController.h"
#include "platform/views/Window.h"

namespace {

// A missing key window and a window without a root both give none, so both entry points return
// none in that case.
ViewController* keyRoot()
{
    Window* window = Window::keyWindow();
    return window ? window->rootViewController() : nullptr;
}

}  // namespace

namespace ViewControllerLookup {

ViewController* currentViewController()
{
    ViewController* root = keyRoot();
    return root ? findBestViewController(root) : nullptr;
}

ViewController* findBestViewController(ViewController* controller)
{
    if (!controller)
        return nullptr;
    // A presented screen covers whatever its presenter contains, so it is followed before any
    // container rule.
    if (ViewController* presented = controller->presentedViewController())
        return findBestViewController(presented);
    if (auto* split = qobject_cast<SplitViewController*>(controller)) {
        const auto children = split->viewControllers();
        return children.isEmpty() ? split : findBestViewController(children.last());
    }
    if (auto* navigation = qobject_cast<NavigationController*>(controller)) {
        ViewController* top = navigation->topViewController();
        return top ? findBestViewController(top) : navigation;
    }
    if (auto* tabs = qobject_cast<TabBarController*>(controller)) {
        ViewController* selected = tabs->selectedViewController();
        return selected ? findBestViewController(selected) : tabs;
    }
    return controller;
}

NavigationController* topNavigationController()
{
    ViewController* root = keyRoot();
    return root ? findBestNavigationController(root) : nullptr;
}

NavigationController* findBestNavigationController(ViewController* controller)
{
    if (!controller)
        return nullptr;
    // Here presented screens are looked at only last, after a plain screen's children. A container
    // with nothing to descend into gives none rather than itself; the one exception is an empty
    // navigation stack.
    if (auto* split = qobject_cast<SplitViewController*>(controller)) {
        const auto children = split->viewControllers();
        return children.isEmpty() ? nullptr : findBestNavigationController(children.last());
    }
    if (auto* navigation = qobject_cast<NavigationController*>(controller)) {
        ViewController* top = navigation->topViewController();
        if (!top)
            return navigation;
        // A stack whose top screen holds a stack of its own yields the inner one. For example, tab
        // container, then stack A, whose top screen has child stack B: the answer is B.
        NavigationController* inner = findBestNavigationController(top);
        return inner ? inner : navigation;
    }
    if (auto* tabs = qobject_cast<TabBarController*>(controller)) {
        ViewController* selected = tabs->selectedViewController();
        return selected ? findBestNavigationController(selected) : nullptr;
    }
    const auto children = controller->childViewControllers();
    if (!children.isEmpty())
        return findBestNavigationController(children.first());
    if (ViewController* presented = controller->presentedViewController())
        return findBestNavigationController(presented);
    return nullptr;
}

}  // namespace ViewControllerLookup
