#pragma once

class Window;

/// The composition root: everything start-up wires before the launch sequence runs. Registers
/// every feature's scenes and connects the measuring road's shared services. Main thread, once
/// per process (tests: once per test).
namespace AppStartup {
void registerComponents();

/// registerComponents(), then a phone-sized window and the shared application delegate's launch
/// sequence in it; answers the window (owned by the caller).
Window* launch();
}  // namespace AppStartup
