#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

#include "services/PermissionAuthority.h"

/// Port types reported for audio routes; the external ones make usingExternalOutput() true.
namespace AudioPortType {
inline constexpr auto headphones = "Headphones";
inline constexpr auto headsetMic = "MicrophoneWired";
inline constexpr auto bluetoothHFP = "BluetoothHFP";
inline constexpr auto bluetoothA2DP = "BluetoothA2DPOutput";
inline constexpr auto bluetoothLE = "BluetoothLE";
inline constexpr auto builtInMic = "MicrophoneBuiltIn";
inline constexpr auto builtInSpeaker = "Speaker";
}  // namespace AudioPortType

/// Small system helpers: the once-per-key marker, permission checks (recording the answers as the
/// user properties "permCamera" and "permMicrophone"), opening addresses and the external-audio
/// test.
///
/// Thread: main thread. Blocks and completions run on the calling thread, except after a
/// question to the user: then they run on the thread the authority answers on (camera,
/// microphone) or on the main thread (photo library).
class Utils {
public:
    Utils() = delete;

    /// True only for the first call with `key` in the life of the installation: stores "Yes"
    /// under the key and synchronises. The test and the store are one step, so two callers can
    /// never both be first. Any thread.
    static bool checkIfFirstTimeAndPutKeyIfSo(const QString& key);

    static void checkCameraPermissionsWithAuthorizedBlock(std::function<void()> authorized,
                                                           std::function<void()> denied);
    /// Either block may be empty. Restricted and limited access call neither.
    static void checkPhotoLibraryPermissionsWithAuthorizedBlock(std::function<void()> authorized,
                                                                 std::function<void()> denied);
    static void checkMicrophonePermissionsWithCompletionBlock(std::function<void(bool granted)> completion);

    /// Opens `url` with the desktop's handler; `completion(opened)` runs when given, also with
    /// false when the address cannot be opened at all.
    static void openURL(const QUrl& url, std::function<void(bool opened)> completion = {});

    /// True when one of the current route's outputs, or else one of the available inputs, is
    /// headphones, a wired headset microphone or a Bluetooth HFP/A2DP/LE device. Logs
    /// "Available output: %@" / "Available input: %@" for each port looked at.
    static bool usingExternalOutput(const QStringList& currentOutputPortTypes,
                                    const QStringList& availableInputPortTypes);

    /// Replaces the permission authority (start-up, tests); null restores the desktop default.
    static void setPermissionAuthority(std::shared_ptr<PermissionAuthority> authority);
};
