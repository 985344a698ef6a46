#pragma once
#include <QObject>
#include <QPointer>
#include <QSize>

#include "shell/DeviceMotionManager.h"

class Window;

/// Keeps a window playing the current device (DeviceProfile): the window's size in points and
/// its safe-area insets follow the device as its interface is held. When the device orientation
/// changes (the rotate menu entries and shortcuts), the interface turns to it only when the
/// screen in front allows that orientation: landscape swaps width and height, portrait swaps
/// them back, and upside down keeps the portrait shape (a device with a home indicator never
/// turns its interface upside down; its motion manager turns the whole window instead).
///
/// A resize that does not come from here (the user dragging the window's edge) makes the device
/// whatever has the new size (DeviceProfile::followWindowSize): a window made tablet-sized
/// plays a tablet, and turning it swaps that size. A maximised or full-screen window is sized by
/// the window manager, not the user: the device stays as it is (the screens fill the window
/// with its insets), and once the window is normal again it takes back the device's size.
///
/// As the motion manager's window it hides the status bar and, while the window is turned
/// upside down, gives it the portrait shape and the turned insets: the home indicator is then at
/// the top and the notch at the bottom.
///
/// Lives as a child of its window. Main thread only.
class DeviceWindow : public QObject, public MotionWindow {
    Q_OBJECT
public:
    /// The device window of `window`, made on first call.
    static DeviceWindow* bind(Window* window);
    /// The device window of `window`, or none.
    static DeviceWindow* of(Window* window);

    Window* window() const { return window_; }
    bool isTurnedUpsideDown() const { return turnedUpsideDown_; }

    /// Turns the interface to the device orientation when the screen in front allows it.
    void attemptRotationToDeviceOrientation();

    // MotionWindow
    double bottomSafeArea() const override;
    void setStatusBarHidden(bool hidden) override;
    void setTurnedUpsideDown(bool turned) override;
    void setNeedsStatusBarAppearanceUpdate() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit DeviceWindow(Window* window);
    /// Size and insets from the current device as held.
    void applyDevice();
    /// Whether the window manager decides the window's size (maximised or full screen).
    bool isSizedByWindowManager() const;
    void followWindowSizeSoon();
    /// The device follows a window size it did not set itself, unless the window manager set it.
    void followWindowSize();
    void windowStateChanged();

    QPointer<Window> window_;
    /// The size applyDevice() last gave the window, in points.
    QSize appliedSize_;
    bool turnedUpsideDown_ = false;
    bool followPending_ = false;
};
