#pragma once

class ViewController;

/// How a screen follows a colour-scheme change ("kColorSchemeDidChanged").
/// Main thread only.
namespace ScreenSchemeRefresh {

/// The refresh of one screen: its status-bar style is read again, its setupSchemeDependentUI()
/// runs, then its whole view tree re-applies its colours (RefreshColorScheme).
void colorSchemeDidChanged(ViewController* screen);

/// Runs colorSchemeDidChanged(screen) on every "kColorSchemeDidChanged" while the screen lives.
void observeColorScheme(ViewController* screen);

}  // namespace ScreenSchemeRefresh
