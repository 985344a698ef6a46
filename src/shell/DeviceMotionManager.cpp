/*
 * Turns the window upside down and back from gravity samples. While tracking, each orientation
 * notification becomes a sample through gravityFor. handleAccelerometerSample classifies that
 * sample with targetForSample and, on a change of state, queues turnUpsideDown or turnUpright on
 * the main queue. orientation_ is atomic because the handler may read it off the main thread while
 * the turns write it. The window is reached only through window(), which answers null once a
 * QObject window has been destroyed.
 */
#include "shell/DeviceMotionManager.h"

#include "platform/device/DeviceOrientation.h"
#include "shell/DeviceWindow.h"
#include "shell/snmAppDelegate.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SharedInstances.h"

namespace {
// A component must reach this size to count, so a sample of (0.5, 0.6) decides nothing.
constexpr double kThreshold = 0.75;  // g

struct GravitySample {
    double x = 0;
    double y = 0;
};

/// Gravity in the phone's axes (x to its right, y to its top) when it is held in `orientation`;
/// flat or unknown gives no pull in the screen's plane.
GravitySample gravityFor(UIDeviceOrientation orientation)
{
    switch (orientation) {
    case UIDeviceOrientation::Portrait:
        // Held upright, gravity points to the phone's bottom, y = -1, which reads as Upright; held
        // upside down it gives y = 1, which reads as UpsideDown.
        return {0, -1};
    case UIDeviceOrientation::PortraitUpsideDown:
        return {0, 1};
    case UIDeviceOrientation::LandscapeLeft:  // top to the left: the right side points down
        return {1, 0};
    case UIDeviceOrientation::LandscapeRight:
        return {-1, 0};
    default:
        return {};
    }
}
}  // namespace

DeviceMotionManager& DeviceMotionManager::sharedManager()
{
    static std::unique_ptr<DeviceMotionManager> instance;
    if (!instance) {
        // The phone the window plays has a gyroscope.
        instance = std::make_unique<DeviceMotionManager>(true, DeviceWindow::of(snmAppDelegate::sharedDelegate().window()));
        // The reset drops the manager, so the next call builds a new one over the delegate's
        // window at that time.
        SharedInstances::registerReset([] { instance.reset(); });
    }
    return *instance;
}

DeviceMotionManager::DeviceMotionManager(bool gyroAvailable, MotionWindow* window, QObject* parent)
    : QObject(parent), window_(window), windowGuard_(dynamic_cast<QObject*>(window)),
      windowIsObject_(windowGuard_ != nullptr), gyroAvailable_(gyroAvailable)
{
    // Without a window or a bottom inset, the manager starts untracked and keeps its default
    // Upright state.
    if (window_ && window_->bottomSafeArea() > 0) {
        startTrackingDevicePosition();
        orientation_ = Upright;
    }
}

DeviceMotionManager::~DeviceMotionManager()
{
    // Drops every observation of this object, so the orientation handler that captures `this`
    // cannot run after it is gone.
    NotificationCenter::defaultCenter().removeObserver(this);
}

MotionWindow* DeviceMotionManager::window() const
{
    // A QObject window that has gone is no window.
    if (windowIsObject_ && !windowGuard_)
        return nullptr;
    return window_;
}

void DeviceMotionManager::startTrackingDevicePosition()
{
    // Repeated starts add no second observer, and without a gyroscope tracking_ stays false.
    if (!gyroAvailable_ || tracking_)
        return;
    tracking_ = true;
    NotificationCenter::defaultCenter().addObserver(this, QString::fromLatin1(DeviceOrientation::kDidChangeNotification),
                                                    [this](const Notification&) {
                                                        const GravitySample g = gravityFor(DeviceOrientation::current());
                                                        handleAccelerometerSample(g.x, g.y);
                                                    });
}

void DeviceMotionManager::stopTrackingDevicePosition()
{
    tracking_ = false;
    NotificationCenter::defaultCenter().removeObserver(this, QString::fromLatin1(DeviceOrientation::kDidChangeNotification));
}

bool DeviceMotionManager::shouldHideStatusBar() const
{
    const MotionWindow* w = window();
    if (!w || w->bottomSafeArea() <= 0)
        return false;
    return orientation_.load() == UpsideDown;
}

std::optional<DeviceMotionManager::State> DeviceMotionManager::targetForSample(double x, double y)
{
    // y is tested first, so a sample of (0.8, 0.8) turns UpsideDown rather than Upright.
    if (y >= kThreshold)
        return UpsideDown;
    if (x >= kThreshold || x <= -kThreshold || y <= -kThreshold)
        return Upright;
    return std::nullopt;
}

void DeviceMotionManager::handleAccelerometerSample(double x, double y)
{
    const std::optional<State> target = targetForSample(x, y);
    // A sample asking for the current state queues nothing.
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
    // The state is set before the appearance update, so shouldHideStatusBar answers true when it
    // is asked again.
    if (MotionWindow* w = window())
        w->setStatusBarHidden(true);
    orientation_ = UpsideDown;
    if (MotionWindow* w = window())
        w->setNeedsStatusBarAppearanceUpdate();
    QPointer<DeviceMotionManager> self(this);
    // The window itself turns 100 ms later, after the screens have been told to prepare for
    // portrait.
    MainQueue::after(100, [self] {
        // Turned back upright in the meantime: the window stays as it is.
        if (!self || self->orientation_.load() != UpsideDown)
            return;
        NotificationCenter::defaultCenter().post(QString::fromLatin1(kPrepareForPortrait));
        if (MotionWindow* w = self->window())
            w->setTurnedUpsideDown(true);
    });
}

void DeviceMotionManager::turnUpright()
{
    // Turning upright applies at once, so a pending delayed turn then sees Upright and does
    // nothing.
    if (MotionWindow* w = window()) {
        w->setStatusBarHidden(false);
        w->setTurnedUpsideDown(false);
    }
    orientation_ = Upright;
    if (MotionWindow* w = window())
        w->setNeedsStatusBarAppearanceUpdate();
}
