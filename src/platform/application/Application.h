#pragma once
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

#include "platform/session/ScreenSaverInhibitor.h"
#include "platform/session/SessionLockWatcher.h"

/// Where the application stands: in front, passing between front and back, or out of sight.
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

/// The application object: its lifecycle state, derived on a desktop from the main window and
/// the session, the icon badge number, the idle-timer switch and the remote-control switch.
///
/// A visible window is active whether it has the keyboard focus or not: a desktop user measures
/// while working in other windows and in the application's own dialogs. Background means the
/// window is minimised or hidden, or the session is locked (see SessionLockWatcher).
/// The window's condition is read a moment after it changes (after the pending window events),
/// so a hide and show within one pass of the event loop is no transition.
/// A change of state runs the platform's transitions in order, each with the state it leaves
/// behind: active -> background is "will resign active" then "did enter background";
/// background -> active is "will enter foreground" then "did become active". The application
/// starts inactive, as while launching.
///
/// While the idle timer is disabled, the screen is in use (a measurement runs) and the
/// application is not in the background, the desktop session is asked to keep the screen on
/// (ScreenSaverInhibitor). A window merely left open lets the screen saver start as usual. The badge number, the
/// alternate icon name and the remote-control switch are kept and answered, with nothing further
/// to drive on a Linux desktop.
/// Main thread only.
class Application : public QObject {
    Q_OBJECT
public:
    static Application& shared();
    ~Application() override;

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
    void setIdleTimerDisabled(bool disabled);
    /// Whether the app shows something the user watches without touching it (a running
    /// measurement); the screen saver is held off only then.
    void setScreenInUse(bool inUse);
    /// Whether the app asks the desktop session to keep the screen on now.
    bool isHoldingScreenSaverOff() const;
    /// The session's lock (or screen saver) went on or off; a locked session is background.
    void setSessionLocked(bool locked);
    bool isSessionLocked() const { return sessionLocked_; }
    /// Talks to the desktop session on the bus at `address` instead of the session bus (tests
    /// use a private bus). Call before following a window.
    void setSessionBusAddress(const QString& address) { sessionBusAddress_ = address; }
    bool isReceivingRemoteControlEvents() const { return receivingRemoteControlEvents_; }
    void beginReceivingRemoteControlEvents() { receivingRemoteControlEvents_ = true; }
    /// The chosen alternate application icon; empty while the primary icon is in use.
    QString alternateIconName() const { return alternateIconName_; }
    void setAlternateIconName(const QString& name) { alternateIconName_ = name; }

    /// The state a window in this condition gives the application.
    static ApplicationState stateForWindow(bool visible, bool minimized, bool sessionLocked);

signals:
    void applicationStateChanged(ApplicationState state);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Application() = default;
    void followWindowState();
    void scheduleWindowStateCheck();
    void updateScreenSaverInhibition();

    ApplicationState state_ = ApplicationState::Inactive;
    ApplicationDelegate* delegate_ = nullptr;
    QPointer<QWidget> window_;
    bool windowCheckScheduled_ = false;
    int badgeNumber_ = 0;
    bool idleTimerDisabled_ = false;
    bool screenInUse_ = false;
    bool sessionLocked_ = false;
    QString sessionBusAddress_;
    std::unique_ptr<ScreenSaverInhibitor> inhibitor_;  // made on first need
    QPointer<SessionLockWatcher> lockWatcher_;
    bool receivingRemoteControlEvents_ = false;
    QString alternateIconName_;
};
