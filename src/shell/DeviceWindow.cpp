#include "shell/DeviceWindow.h"

#include <QLoggingCategory>
#include <QTimer>

#include "platform/device/DeviceOrientation.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/views/ViewController.h"
#include "platform/views/Window.h"

Q_LOGGING_CATEGORY(lcDeviceWindow, "sonarium.device")

namespace {

/// The interface orientation that shows upright on a device held in `orientation` (landscape
/// left of the device is landscape right of the interface); 0 for flat or unknown.
int interfaceOrientationFor(UIDeviceOrientation orientation)
{
    switch (orientation) {
    case UIDeviceOrientation::Portrait:
        return InterfaceOrientationMask::Portrait;
    case UIDeviceOrientation::PortraitUpsideDown:
        return InterfaceOrientationMask::PortraitUpsideDown;
    case UIDeviceOrientation::LandscapeLeft:
        return InterfaceOrientationMask::LandscapeRight;
    case UIDeviceOrientation::LandscapeRight:
        return InterfaceOrientationMask::LandscapeLeft;
    default:
        return 0;
    }
}

}  // namespace

DeviceWindow* DeviceWindow::bind(Window* window)
{
    if (!window)
        return nullptr;
    if (DeviceWindow* existing = of(window))
        return existing;
    return new DeviceWindow(window);
}

DeviceWindow* DeviceWindow::of(Window* window)
{
    return window ? window->findChild<DeviceWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

DeviceWindow::DeviceWindow(Window* window) : QObject(window), window_(window)
{
    applyDevice();
    window->installEventFilter(this);
    NotificationCenter::defaultCenter().addObserver(this, QString::fromLatin1(DeviceOrientation::kDidChangeNotification),
                                                    [this](const Notification&) { attemptRotationToDeviceOrientation(); });
}

void DeviceWindow::attemptRotationToDeviceOrientation()
{
    if (!window_)
        return;
    const int wanted = interfaceOrientationFor(DeviceOrientation::current());
    if (wanted == 0)
        return;  // flat: the interface stays as it is
    const DeviceProfile& device = DeviceProfile::current();
    if (wanted == InterfaceOrientationMask::PortraitUpsideDown && device.turnedToLandscape(false).isNotched())
        return;
    if (!(window_->supportedInterfaceOrientations() & wanted)) {
        qCInfo(lcDeviceWindow) << "The screen in front keeps its orientation";
        return;
    }
    const bool landscape = (wanted & InterfaceOrientationMask::Landscape) != 0;
    if (landscape == device.isLandscape())
        return;
    DeviceProfile::setCurrent(device.turnedToLandscape(landscape));
    applyDevice();
}

void DeviceWindow::applyDevice()
{
    if (!window_)
        return;
    const DeviceProfile& device = DeviceProfile::current();
    SafeAreaInsets insets = device.windowInsets();
    if (turnedUpsideDown_)
        std::swap(insets.top, insets.bottom);
    window_->setSafeAreaInsets(QMargins(int(insets.left), int(insets.top), int(insets.right), int(insets.bottom)));
    appliedSize_ = device.mainScreenBounds().toSize();
    window_->resize(appliedSize_);
}

bool DeviceWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::Resize)
        followWindowSizeSoon();
    else if (watched == window_ && event->type() == QEvent::WindowStateChange)
        windowStateChanged();
    return QObject::eventFilter(watched, event);
}

bool DeviceWindow::isSizedByWindowManager() const
{
    return window_ && (window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
}

void DeviceWindow::followWindowSizeSoon()
{
    // A window manager may report the maximised state just after the resize it brings: the new
    // size is judged once the events of this turn have arrived.
    if (followPending_)
        return;
    followPending_ = true;
    QTimer::singleShot(0, this, [this] {
        followPending_ = false;
        followWindowSize();
    });
}

void DeviceWindow::followWindowSize()
{
    if (!window_ || isSizedByWindowManager())
        return;
    const QSize size = window_->size();
    if (size == appliedSize_ || size.isEmpty())
        return;
    qCInfo(lcDeviceWindow) << "The window was resized to" << size << "- the device follows";
    DeviceProfile::followWindowSize(QSizeF(size));
    applyDevice();  // the insets of the device now played; the size is already the window's
}

void DeviceWindow::windowStateChanged()
{
    if (!window_)
        return;
    if (isSizedByWindowManager()) {
        qCInfo(lcDeviceWindow).noquote() << "The window manager sizes the maximised or full-screen window; the device stays"
                                         << DeviceProfile::current().name();
        return;
    }
    // A normal window again: it takes back the size of the device it plays.
    if (window_->size() != appliedSize_)
        applyDevice();
}

double DeviceWindow::bottomSafeArea() const
{
    return window_ ? window_->safeAreaInsets().bottom() : 0;
}

void DeviceWindow::setStatusBarHidden(bool hidden)
{
    if (window_)
        window_->setStatusBarHidden(hidden);
}

void DeviceWindow::setTurnedUpsideDown(bool turned)
{
    if (turnedUpsideDown_ == turned)
        return;
    turnedUpsideDown_ = turned;
    // A phone held upside down shows its portrait interface turned by half a turn, also when it
    // came there from landscape: the screens in it have just been told to prepare for portrait.
    if (turned && DeviceProfile::current().isLandscape())
        DeviceProfile::setCurrent(DeviceProfile::current().turnedToLandscape(false));
    applyDevice();
}

void DeviceWindow::setNeedsStatusBarAppearanceUpdate()
{
    if (window_)
        window_->setNeedsStatusBarAppearanceUpdate();
}
