#pragma once

/// Wires the measuring engine to the services it declares and later folders provide: the shared
/// spectrum container becomes SpectrumWrapper's spectrum object, the microphone-profile service
/// is the engine's InputProfileSelection, FileRecorderManager its RecordFiles,
/// snmHealthKitExporter its SoundExposureExport, and each measurement controller makes a
/// NotificationService as its NoiseAlertFeed. Each accessor asks the provider's shared
/// instance on every use, so a provider registered later (a test's) is the one reached.
/// Main thread, once at start-up (tests that use the real chain call it per test).
namespace MeasuringStartup {
void registerSharedServices();
}
