#pragma once

class ViewController;

/// The bottom bar's delegate (the main screen): asked before and told after each selection.
/// Main thread only.
class snmNavigationTabBarDelegate {
public:
    virtual ~snmNavigationTabBarDelegate() = default;
    /// userShouldSelectTab:userInteraction: — false cancels the selection of `itemType`
    /// (`userInteraction`: a user's tap caused it).
    virtual bool userShouldSelectTab(int itemType, bool userInteraction) = 0;
    /// userDidSelectTab:userInteraction: — the screen that now shows the tab's content, or none.
    virtual ViewController* userDidSelectTab(int itemType, bool userInteraction) = 0;
};
