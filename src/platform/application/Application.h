#pragma once
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

/// Where the application stands: in front and focused, in front without focus, or out of sight.
enum class ApplicationState { Active, Inactive, Background };

/// The lifecycle callbacks of the application, in the platform's order (main thread).
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual void applicationWillResignActive() {}
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    virtual void applicationDidBecomeActive() {}
};

/// The application object: its lifecycle state, derived on a desktop from the main window
/// (minimised or hidden = background, shown without focus = inactive, focused = active), the
/// icon badge number, the idle-timer switch and the remote-control switch.
///
/// The window's condition is read a moment after it changes (after the pending window events),
/// so focus that leaves and comes back within one pass of the event loop is no transition.
/// A change of state runs the platform's transitions in order, each with the state it leaves
/// behind: active -> background is "will resign active" then "did enter background";
/// background -> active is "will enter foreground" then "did become active". The application
/// starts inactive, as while launching.
///
/// Desktop stand-ins: the badge number, the alternate icon name and the idle-timer and
/// remote-control switches are kept and answered, with nothing further to drive on a Linux desktop.
/// Main thread only.
class Application : public QObject {
    Q_OBJECT
public:
    static Application& shared();

    ApplicationState applicationState() const { return state_; }
    bool isActive() const { return state_ == ApplicationState::Active; }

    /// Held weakly; it must outlive the application object or be cleared.
    void setDelegate(ApplicationDelegate* delegate) { delegate_ = delegate; }

    /// Derives the state from `window` from now on (and at once).
    void followWindow(QWidget* window);
    /// Moves to `state` through the transitions above; nothing when already there.
    void transitionTo(ApplicationState state);

    int applicationIconBadgeNumber() const { return badgeNumber_; }
    void setApplicationIconBadgeNumber(int number) { badgeNumber_ = number; }
    bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
    void setIdleTimerDisabled(bool disabled) { idleTimerDisabled_ = disabled; }
    bool isReceivingRemoteControlEvents() const { return receivingRemoteControlEvents_; }
    void beginReceivingRemoteControlEvents() { receivingRemoteControlEvents_ = true; }
    /// The chosen alternate application icon; empty while the primary icon is in use.
    QString alternateIconName() const { return alternateIconName_; }
    void setAlternateIconName(const QString& name) { alternateIconName_ = name; }

    /// The state a window in this condition gives the application.
    static ApplicationState stateForWindow(bool visible, bool minimized, bool focused);

signals:
    void applicationStateChanged(ApplicationState state);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Application() = default;
    void followWindowState();
    void scheduleWindowStateCheck();

    ApplicationState state_ = ApplicationState::Inactive;
    ApplicationDelegate* delegate_ = nullptr;
    QPointer<QWidget> window_;
    bool windowCheckScheduled_ = false;
    int badgeNumber_ = 0;
    bool idleTimerDisabled_ = false;
    bool receivingRemoteControlEvents_ = false;
    QString alternateIconName_;
};
