#pragma once
#include "engine/inputs/DeviceInputDescription.h"

/// A kind of input rather than one port: a Bluetooth hands-free headset of a given model, or
/// the built-in microphone in general. It recognises ports by type and name instead of by port
/// identifier. The predefined profiles use three for headsets that may never have been
/// connected ("FakeIdAirPodsMax", "FakeIdAirPodsPro", "FakeIdAirPods").
///
/// Threads: main thread, as DeviceInputDescription.
class FakeDeviceInputDescription final : public DeviceInputDescription {
public:
    using DeviceInputDescription::DeviceInputDescription;

    /// Built-in: always. Bluetooth hands-free: while any hands-free input is connected,
    /// whatever its name. Other types: the stored flag.
    bool inputDeviceConnected() const override;

    /// Prefers the first available port that is hands-free like this fake, or else bears its
    /// exact port name.
    void selectCurrentSource() override;

    /// Any hands-free description when this fake is hands-free too; otherwise the same port
    /// name in any letter case.
    bool matches(const DeviceInputDescription* other) const override;

    QString archiveClassName() const override;
};
