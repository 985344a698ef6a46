/*
 * Applies the application's navigation bar look and applies it again, along with each stacked
 * screen's refresh, when the colour scheme changes.
 */
#include "ui/StyledNavigationController.h"

#include "platform/views/NavigationBar.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/PBAppearance.h"
#include "ui/ScreenSchemeRefresh.h"

void StyledNavigationController::styleNavigationBar(NavigationBar* bar)
{
    // Tokens are resolved to fixed colours here, so a scheme change needs this to run again.
    bar->setTintColor(ColorPalette::detailsText().resolved());
    bar->setBarTintColor(ColorPalette::navigationTintColor().resolved());
    NavigationBarAppearance appearance;
    appearance.backgroundColor = ColorPalette::defaultBackground().resolved();
    appearance.titleColor = PaletteColor::named(QStringLiteral("brandRed")).resolved();
    appearance.titleFont = AppFonts::namedFont(QStringLiteral("GothamPro"), kTitleFontSize);
    bar->setAppearance(appearance);
}

void StyledNavigationController::viewDidLoad()
{
    NavigationController::viewDidLoad();
    // Registers for scheme changes, then styles the bar under the current scheme.
    ScreenSchemeRefresh::observeColorScheme(this);
    styleNavigationBar(navigationBar());
}

void StyledNavigationController::setupSchemeDependentUI()
{
    // The bar's colours were resolved when styled: resolve them again for the new scheme.
    styleNavigationBar(navigationBar());
    // Each screen on the stack gets the change too, then the status bar style is asked for again.
    for (ViewController* screen : viewControllers())
        ScreenSchemeRefresh::colorSchemeDidChanged(screen);
    setNeedsStatusBarAppearanceUpdate();
}

int StyledNavigationController::preferredStatusBarStyle() const
{
    // The status bar style comes from the shared appearance, so it follows the scheme.
    return PBAppearance::appearance().preferredStatusBarStyle();
}
