#pragma once

class Window;

/// The milestones of a launch with the milliseconds since the timeline started, logged under
/// the category "sonarium.launch.timing" at debug level
/// (QT_LOGGING_RULES="sonarium.launch.timing.debug=true"): where a slow launch spends its time.
/// The milestones that happen later than the launch call (the splash's first frame, the main
/// screen shown, its first live reading) are noted as they happen. Main thread only.
namespace LaunchTimeline {
/// Starts the clock (the process entry calls it first); the first mark starts it otherwise.
void start();
/// Logs `milestone` with the time since the start.
void mark(const char* milestone);
/// Marks the splash's first frame, the main screen shown and its first live reading in
/// `window`, each once.
void watchLaunchIn(Window* window);
}  // namespace LaunchTimeline
