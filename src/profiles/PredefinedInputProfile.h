#pragma once
#include <QList>

#include "profiles/InputProfile.h"

/// A factory profile: the correction measured for a known input (a built-in microphone, an
/// AirPods model). It behaves as any profile; its class is archived, so a factory profile the
/// user saved reads back as one.
/// Threads: main thread.
class PredefinedInputProfile final : public InputProfile {
public:
    using InputProfile::InputProfile;

    QString archiveClassName() const override;
};

namespace PredefinedProfiles {

/// The factory profiles of the inputs the audio session offers now, in this order: one per
/// data source of each built-in microphone port (one per port without data sources), then
/// AirPods Max, AirPods Pro and AirPods (fake hands-free descriptions that stand for any such
/// headset). Each identifier is a hash of the input's display name, stable within a run.
QList<std::shared_ptr<PredefinedInputProfile>> build();

}  // namespace PredefinedProfiles
