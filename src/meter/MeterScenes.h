#pragma once

/// Registers the main screen's scenes: the "Main" storyboard (its initial scene, the main
/// navigation stack with the main screen at its root) and the "Gauges" storyboard's gauge
/// styles, and the main screen's class with MainViewControllerWrapper (the splash starts it
/// there). Main thread, at start-up.
namespace MeterScenes {
void registerScenes();
}
