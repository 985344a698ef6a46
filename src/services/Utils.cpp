/*
 * Holds small system helpers: a mutex-guarded first-time marker in the store, permission checks,
 * URL opening and the external-audio port test. The permission checks ask the registered
 * PermissionAuthority, or a desktop one that grants everything. Each check either acts on the
 * current status at once or asks the user and acts in the answer callback, recording the outcome
 * as a user property. A custom authority must be set with setPermissionAuthority before the checks
 * that should use it; the reset registered with SharedInstances clears it again.
 */
#include "services/Utils.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QMutex>

#include "services/snmEventTracer.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/UserDefaults.h"

namespace {

Q_LOGGING_CATEGORY(lcUtils, "sonarium.app.utils")

using Kind = PermissionAuthority::Kind;
using Status = PermissionAuthority::Status;

/// Desktop programs of the user may use the camera, pictures and microphone.
class DesktopPermissionAuthority : public PermissionAuthority {
public:
    Status status(Kind) const override { return Status::Authorized; }
    void request(Kind, std::function<void(Status)> answer) override { answer(Status::Authorized); }
};

std::shared_ptr<PermissionAuthority> registeredAuthority;

PermissionAuthority& authority()
{
    static DesktopPermissionAuthority desktop;
    // Falls back to the function-local desktop authority whenever none is registered, so callers
    // always get a usable reference.
    return registeredAuthority ? *registeredAuthority : desktop;
}

void setPermissionProperty(const QString& name, bool granted)
{
    snmEventTracer::setAmplitudeUserProperties(
        {{name, granted ? QStringLiteral("granted") : QStringLiteral("not_granted")}});
}

// Blocks given to the camera and photo checks may be empty; this skips them instead of calling an
// empty std::function, which would throw bad_function_call.
void call(const std::function<void()>& block)
{
    if (block)
        block();
}

}  // namespace

bool Utils::checkIfFirstTimeAndPutKeyIfSo(const QString& key)
{
    // The function-local mutex makes the read and the write one step for all threads of this
    // process.
    static QMutex testAndSet;
    QMutexLocker lock(&testAndSet);
    UserDefaults& store = UserDefaults::standard();
    if (store.objectForKey(key).isValid())
        return false;
    store.setString(QStringLiteral("Yes"), key);
    store.synchronize();
    return true;
}

void Utils::checkCameraPermissionsWithAuthorizedBlock(std::function<void()> authorized, std::function<void()> denied)
{
    const QString property = QStringLiteral("permCamera");
    switch (authority().status(Kind::Camera)) {
    case Status::NotDetermined:
        // The first letter is the Cyrillic capital Es (U+0421): the event's established name.
        snmEventTracer::addAmplitudeEvent(QStringLiteral("\u0421amera access popup"));
        qCInfo(lcUtils) << "Camera access not determined. Ask for permission.";
        // The callback holds copies of the blocks so they outlive this call; the property is
        // recorded before the block runs.
        authority().request(Kind::Camera, [property, authorized, denied](Status decision) {
            if (decision == Status::Authorized) {
                setPermissionProperty(property, true);
                call(authorized);
            } else {
                qCInfo(lcUtils) << "Not granted access to vide";
                setPermissionProperty(property, false);
                call(denied);
            }
        });
        break;
    case Status::Authorized:
        // When access is already authorised, the block runs before the property is recorded, the
        // reverse order of the answered path.
        call(authorized);
        setPermissionProperty(property, true);
        break;
    // Denied, restricted and any other status count as not granted.
    default:
        setPermissionProperty(property, false);
        call(denied);
        break;
    }
}

void Utils::checkPhotoLibraryPermissionsWithAuthorizedBlock(std::function<void()> authorized,
                                                             std::function<void()> denied)
{
    switch (authority().status(Kind::PhotoLibrary)) {
    case Status::Authorized:
        call(authorized);
        break;
    case Status::Denied:
        call(denied);
        break;
    case Status::NotDetermined:
        authority().request(Kind::PhotoLibrary, [authorized, denied](Status decision) {
            // The decision is handed to the main queue before any block runs, whatever thread the
            // authority answers on.
            MainQueue::async([decision, authorized, denied] {
                if (decision == Status::Authorized)
                    call(authorized);
                else if (decision == Status::Denied)
                    call(denied);
            });
        });
        break;
    default:
        break;  // restricted or limited: neither block
    }
}

void Utils::checkMicrophonePermissionsWithCompletionBlock(std::function<void(bool)> completion)
{
    const QString property = QStringLiteral("permMicrophone");
    const Status status = authority().status(Kind::Microphone);
    // The request event is sent once per installation, on the first check whatever the status is,
    // not only when a request follows.
    if (checkIfFirstTimeAndPutKeyIfSo(QStringLiteral("firstRequestMicrophone")))
        snmEventTracer::addAmplitudeEvent(QStringLiteral("Show Microphone Access System Request"));
    if (status == Status::NotDetermined) {
        authority().request(Kind::Microphone, [property, completion](Status decision) {
            const bool granted = decision == Status::Authorized;
            setPermissionProperty(property, granted);
            snmEventTracer::addAmplitudeEvent(granted ? QStringLiteral("Mic Access Granted")
                                                      : QStringLiteral("Mic Access Denied"));
            // The property and the granted/denied event are recorded before completion runs.
            completion(granted);
        });
        return;
    }
    const bool granted = status == Status::Authorized;
    setPermissionProperty(property, granted);
    completion(granted);
}

void Utils::openURL(const QUrl& url, std::function<void(bool)> completion)
{
    // Short-circuits: an invalid URL or one without a scheme never reaches QDesktopServices, and a
    // failed open also gives false.
    const bool opened = url.isValid() && !url.scheme().isEmpty() && QDesktopServices::openUrl(url);
    if (!opened)
        qCInfo(lcUtils) << "cannot open" << url.toDisplayString();
    if (completion)
        completion(opened);
}

bool Utils::usingExternalOutput(const QStringList& currentOutputPortTypes, const QStringList& availableInputPortTypes)
{
    static const QStringList external = {
        QString::fromLatin1(AudioPortType::headphones),    QString::fromLatin1(AudioPortType::headsetMic),
        QString::fromLatin1(AudioPortType::bluetoothHFP),  QString::fromLatin1(AudioPortType::bluetoothA2DP),
        QString::fromLatin1(AudioPortType::bluetoothLE),
    };
    // Outputs are checked first, and the first external port returns at once, so later ports are
    // not logged. Example: outputs ["Speaker"], inputs ["MicrophoneBuiltIn", "BluetoothHFP"] logs
    // all three and returns true.
    for (const QString& port : currentOutputPortTypes) {
        qCInfo(lcUtils).noquote() << "Available output:" << port;
        if (external.contains(port))
            return true;
    }
    for (const QString& port : availableInputPortTypes) {
        qCInfo(lcUtils).noquote() << "Available input:" << port;
        if (external.contains(port))
            return true;
    }
    return false;
}

void Utils::setPermissionAuthority(std::shared_ptr<PermissionAuthority> authority)
{
    const bool wasDefault = !registeredAuthority;
    registeredAuthority = std::move(authority);
    // The reset is registered only when going from no registered authority to one; passing null
    // just clears the registration.
    if (wasDefault && registeredAuthority)
        SharedInstances::registerReset([] { registeredAuthority.reset(); });
}
