#pragma once

/// A microphone profile. The profiles subsystem defines the model (its name, input description
/// and band corrections); the measuring engine only hands profiles back to the profile service.
class InputProfile {
public:
    virtual ~InputProfile() = default;
};
