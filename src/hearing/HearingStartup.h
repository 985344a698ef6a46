#pragma once

/// Wires the hearing test into the application at start-up: its archived classes and the
/// health store's permission service behind the settings' health-export switch, and the
/// scenes of the test flow and of its results.
/// Main thread, once at start-up.
namespace HearingStartup {
void registerComponents();
}
