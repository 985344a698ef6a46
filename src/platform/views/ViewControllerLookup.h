#pragma once

class NavigationController;
class ViewController;

/// Finding the screen in front, on which alerts, popups and pages are presented, and the
/// innermost navigation stack, starting from the key window's root screen.
/// Main thread only.
namespace ViewControllerLookup {

/// findBestViewController() of the key window's root; none without a key window or root.
ViewController* currentViewController();

/// The screen in front below `controller`, first rule that applies:
///   1. it presents a screen: the answer for that one;
///   2. a split view: the answer for its last screen (itself when it has none);
///   3. a navigation stack: the answer for its top screen (itself when it is empty);
///   4. a tab container: the answer for its selected screen (itself when it has none);
///   5. any other screen: itself.
ViewController* findBestViewController(ViewController* controller);

/// findBestNavigationController() of the key window's root.
NavigationController* topNavigationController();

/// The innermost navigation stack below `controller`, or none:
///   1. a split view: the answer for its last screen (none when it has none);
///   2. a navigation stack: the answer for its top screen, else itself (itself when empty);
///   3. a tab container: the answer for its selected screen (none when it has none);
///   4. any other screen: the answer for its first child, else for the screen it presents,
///      else none.
NavigationController* findBestNavigationController(ViewController* controller);

}  // namespace ViewControllerLookup
