#pragma once
#include "platform/views/NavigationController.h"

class NavigationBar;

/// A navigation stack with the application's bar: the bar tint `navigationTintColor`, texts and
/// the back button in `detailsText`, the background `defaultBackground` and the title in
/// "brandRed" and "GothamPro" at kTitleFontSize, all resolved again on every colour-scheme change, which it also passes down to
/// every screen of its stack. The main screen's stack and the stacks nested in its tabs use it,
/// so every pushed screen shows the same bar.
/// Main thread only.
class StyledNavigationController : public NavigationController {
    Q_OBJECT
public:
    using NavigationController::NavigationController;

    static constexpr double kTitleFontSize = 17;

    /// Gives `bar` the application's look under the current scheme.
    static void styleNavigationBar(NavigationBar* bar);

    void setupSchemeDependentUI() override;
    int preferredStatusBarStyle() const override;

protected:
    void viewDidLoad() override;
};
