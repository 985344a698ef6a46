#pragma once
#include <functional>

class SpectrumContainerControl;

/// Access to the shared spectrum container for code that must not name its widget class (the
/// measurement controller, services). Start-up registers the accessor of the shared container
/// (snmSpectrum::sharedInstance); tests may register a fake.
/// Main thread only.
class SpectrumWrapper {
public:
    SpectrumWrapper() = delete;

    /// The shared spectrum container, or nullptr when no accessor is registered.
    static SpectrumContainerControl* spectrumObject();

    /// Makes `accessor` the source of spectrumObject(); cleared when shared instances reset.
    static void registerSpectrumObject(std::function<SpectrumContainerControl*()> accessor);
};
