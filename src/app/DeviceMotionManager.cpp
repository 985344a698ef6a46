/*
 * Tracks whether the device is held upside down and turns the window to match. An accelerometer
 * sampled twice a second feeds handleAccelerometerSample, which maps each sample to a target state
 * and, when that differs from the stored orientation, queues turnUpsideDown or turnUpright on the
 * main queue. The turns write orientation_, which shouldHideStatusBar reads, and update window_
 * when one is set. The constructor starts tracking only when the device profile has a bottom safe
 * area, and tracking needs a gyroscope to be present.
 */
#include "app/DeviceMotionManager.h"

#include <QAccelerometer>
#include <QGyroscope>
#include <QPointer>

#include "app/DeviceProfile.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SharedInstances.h"

namespace {
constexpr double kStandardGravity = 9.80665;  // m/s^2 per g
constexpr double kThreshold = 0.75;           // g
}  // namespace

DeviceMotionManager& DeviceMotionManager::sharedManager()
{
    // Built on first use; the registered reset drops it, so the next call builds a new one and
    // probes for a gyroscope again.
    static std::unique_ptr<DeviceMotionManager> instance;
    if (!instance) {
        const bool gyro = !QSensor::sensorsForType(QGyroscope::sensorType).isEmpty();
        instance = std::make_unique<DeviceMotionManager>(gyro);
        SharedInstances::registerReset([] { instance.reset(); });
    }
    return *instance;
}

DeviceMotionManager::DeviceMotionManager(bool gyroAvailable, QObject* parent)
    : QObject(parent), gyroAvailable_(gyroAvailable)
{
    if (DeviceProfile::current().bottomSafeArea() > 0) {
        startTrackingDevicePosition();
        orientation_ = Upright;
    }
}

DeviceMotionManager::~DeviceMotionManager() = default;

void DeviceMotionManager::startTrackingDevicePosition()
{
    if (!gyroAvailable_)
        return;
    tracking_ = true;
    if (QSensor::sensorsForType(QAccelerometer::sensorType).isEmpty())
        return;  // tracking, but no samples arrive but injected ones
    accelerometer_ = std::make_unique<QAccelerometer>();
    accelerometer_->setDataRate(2);  // every 0.5 s
    // Qt reports the reaction to gravity in m/s^2 (y = +g upright); the handler takes the
    // acceleration in g (y = -1 upright).
    connect(accelerometer_.get(), &QAccelerometer::readingChanged, this, [this] {
        const QAccelerometerReading* reading = accelerometer_->reading();
        handleAccelerometerSample(-reading->x() / kStandardGravity, -reading->y() / kStandardGravity);
    });
    accelerometer_->start();
}

void DeviceMotionManager::stopTrackingDevicePosition()
{
    tracking_ = false;
    if (accelerometer_)
        accelerometer_->stop();
    accelerometer_.reset();
}

bool DeviceMotionManager::shouldHideStatusBar() const
{
    // Without a bottom safe area the status bar is never hidden, whatever the orientation.
    if (DeviceProfile::current().bottomSafeArea() <= 0)
        return false;
    return orientation_.load() == UpsideDown;
}

// The y test comes first, and samples inside the thresholds give no target, so the current state
// holds. Example: (0.9, 0.8) is UpsideDown; (-0.9, 0.1) and (0.1, -1.0) are Upright; (0.5, 0.5)
// gives none.
std::optional<DeviceMotionManager::State> DeviceMotionManager::targetForSample(double x, double y)
{
    if (y >= kThreshold)
        return UpsideDown;
    if (x >= kThreshold || x <= -kThreshold || y <= -kThreshold)
        return Upright;
    return std::nullopt;
}

void DeviceMotionManager::handleAccelerometerSample(double x, double y)
{
    const std::optional<State> target = targetForSample(x, y);
    // Skips queuing a turn while the stored state already matches the target.
    if (!target || orientation_.load() == *target)
        return;
    // A stale read may queue the same turn twice; turns set absolute states, so that is harmless.
    QPointer<DeviceMotionManager> self(this);
    MainQueue::async([self, target] {
        if (!self)
            return;
        if (*target == UpsideDown)
            self->turnUpsideDown();
        else
            self->turnUpright();
    });
}

void DeviceMotionManager::turnUpsideDown()
{
    if (window_)
        window_->setStatusBarHidden(true);
    // Stored before the appearance update so that shouldHideStatusBar answers true when the window
    // asks.
    orientation_ = UpsideDown;
    if (window_)
        window_->setNeedsStatusBarAppearanceUpdate();
    QPointer<DeviceMotionManager> self(this);
    MainQueue::after(100, [self] {
        // Turned back upright in the meantime: the window stays as it is.
        if (!self || self->orientation_.load() != UpsideDown)
            return;
        NotificationCenter::defaultCenter().post(QString::fromLatin1(kPrepareForPortrait));
        if (self->window_)
            self->window_->setTurnedUpsideDown(true);
    });
}

void DeviceMotionManager::turnUpright()
{
    // Turning upright undoes both window changes at once, with no delay.
    if (window_) {
        window_->setStatusBarHidden(false);
        window_->setTurnedUpsideDown(false);
    }
    orientation_ = Upright;
    if (window_)
        window_->setNeedsStatusBarAppearanceUpdate();
}
