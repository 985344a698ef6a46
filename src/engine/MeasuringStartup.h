#pragma once

/// Wires the measuring road's shared services together at start-up: the shared spectrum
/// container becomes SpectrumWrapper's spectrum object (so the measurement controller reaches
/// it), and the microphone-profile service is the one the audio session's set-ups switch.
/// Main thread, once at start-up (tests that use the real chain call it per test).
namespace MeasuringStartup {
void registerSharedServices();
}
