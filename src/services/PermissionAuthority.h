#pragma once
#include <functional>

/// Where the app's permission questions for the camera, the photo library and the microphone
/// are answered. On the desktop the user's own programs may use these devices, so the default
/// authority (Utils) answers every kind as authorised; start-up may register one that asks the
/// audio session's stored record decision, and tests register scripted ones.
class PermissionAuthority {
public:
    enum class Kind { Camera, PhotoLibrary, Microphone };
    enum class Status { NotDetermined, Restricted, Denied, Authorized, Limited };

    virtual ~PermissionAuthority() = default;
    /// The current decision. Main thread.
    virtual Status status(Kind kind) const = 0;
    /// Asks the user; `answer` runs once with the decision, on any thread. Main thread.
    virtual void request(Kind kind, std::function<void(Status decision)> answer) = 0;
};
