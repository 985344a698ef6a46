#pragma once
#include <functional>

// Registry of reset hooks for the process-wide shared instances (`sharedInstance()`,
// `sharedService()`, ...). Each accessor registers a hook when it first creates its instance;
// the test harness calls resetAllForTesting() after every test so no state leaks between tests.
// registerReset may be called from any thread; resetAllForTesting only from the main thread.
namespace SharedInstances {

/// Registers a hook that destroys or clears one shared instance.
void registerReset(std::function<void()> reset);

/// Runs every registered hook, newest first, and forgets them.
void resetAllForTesting();

}  // namespace SharedInstances
