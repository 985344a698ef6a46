#pragma once
#include <QObject>
#include <QPointer>

#include <atomic>
#include <optional>

/// The main window as the motion manager turns it. The device window implements it.
class MotionWindow {
public:
    virtual ~MotionWindow() = default;
    /// The window's bottom safe-area inset in points (above 0: a home indicator).
    virtual double bottomSafeArea() const = 0;
    virtual void setStatusBarHidden(bool hidden) = 0;
    /// Shows the window's content turned by half a turn (true) or upright (false).
    virtual void setTurnedUpsideDown(bool turned) = 0;
    /// The front screen should ask shouldHideStatusBar() again.
    virtual void setNeedsStatusBarAppearanceUpdate() = 0;
};

/// Keeps the window upright for the user on a device with a home indicator (bottom safe-area
/// inset): when the phone is held upside down it turns the whole window by half a turn and
/// hides the status bar, and turns it back when the phone is held any other clear way.
///
/// Accelerometer samples (in g, the phone's x to the right and y to its top) drive it:
/// y >= 0.75 means upside down; x >= 0.75, x <= -0.75 or y <= -0.75 means upright (landscape
/// included); anything else changes nothing. A turn to a new state is queued to the main thread.
/// Before turning upside down, "prepareForPortrait" (no object) is posted.
///
/// The phone the window plays has no accelerometer of its own: while tracking, every change of
/// the device orientation (the rotate menu entries and shortcuts) arrives as the sample of
/// gravity in that orientation.
///
/// handleAccelerometerSample() may be called from any thread; everything else is main thread.
class DeviceMotionManager : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kPrepareForPortrait = "prepareForPortrait";
    enum State : int { Upright = 0, UpsideDown = 2 };

    /// The shared manager, created on first use over the application delegate's window.
    static DeviceMotionManager& sharedManager();

    /// A manager over `window` (may be null; a QObject window is dropped once destroyed) that
    /// tracks when the window has a bottom inset and the device `gyroAvailable`.
    DeviceMotionManager(bool gyroAvailable, MotionWindow* window, QObject* parent = nullptr);
    ~DeviceMotionManager() override;

    /// Follows the device orientation from now on; nothing without a gyroscope.
    void startTrackingDevicePosition();
    void stopTrackingDevicePosition();
    bool isTracking() const { return tracking_; }

    /// True exactly while the window is turned upside down on a device with a bottom inset.
    bool shouldHideStatusBar() const;
    int deviceOrientation() const { return orientation_.load(); }

    /// The state a sample asks for; nothing for a flat or undecided phone.
    static std::optional<State> targetForSample(double x, double y);
    /// The accelerometer handler: queues the turn when the sample asks for another state.
    void handleAccelerometerSample(double x, double y);

private:
    MotionWindow* window() const;
    void turnUpsideDown();
    void turnUpright();

    MotionWindow* window_ = nullptr;
    QPointer<QObject> windowGuard_;
    bool windowIsObject_;
    bool gyroAvailable_;
    bool tracking_ = false;
    std::atomic<int> orientation_{Upright};
};
