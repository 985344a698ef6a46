#pragma once

/// Wires the dosimeter into the application at start-up: its scenes (DosimeterScenes) and the
/// local-notification layer the noise alert posts through (NoiseAlertDelivery).
/// Main thread, once at start-up.
namespace DosimeterStartup {
void registerComponents();
}
