#pragma once

/// A container with a side menu that a screen inside it can open or close (the analyser's menu
/// and the help page it shows). Main thread only.
class SideMenuHost {
public:
    virtual ~SideMenuHost() = default;
    /// Opens the menu when closed, closes it when open.
    virtual void rightRevealToggleAnimated(bool animated) = 0;
};
