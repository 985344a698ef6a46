#pragma once

/// Start-up of the records subsystem: what other subsystems read of the saved records.
/// Main thread, once, before the first screen.
namespace RecordsStartup {
void registerComponents();
}
