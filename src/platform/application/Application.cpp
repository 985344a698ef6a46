/*
 * Keeps one shared application object whose lifecycle state follows one window and the session
 * lock, and walks the delegate through every intermediate state. Window show, hide and state
 * events and lock changes only schedule a check. A zero-delay timer then reads the window, and
 * transitionTo() moves one state per step, emitting applicationStateChanged at each step. After
 * each change of state, the screen-saver inhibitor is brought in line with the idle-timer switch,
 * screen use and state.
 */
#include "platform/application/Application.h"

#include <QEvent>
#include <QTimer>

#include "platform/registry/SharedInstance.h"

Application& Application::shared()
{
    return SharedInstance<Application>::get([] { return new Application; });
}

Application::~Application()
{
    if (window_)
        window_->removeEventFilter(this);
}

ApplicationState Application::stateForWindow(bool visible, bool minimized, bool sessionLocked)
{
    if (!visible || minimized || sessionLocked)
        return ApplicationState::Background;
    return ApplicationState::Active;
}

void Application::setIdleTimerDisabled(bool disabled)
{
    idleTimerDisabled_ = disabled;
    updateScreenSaverInhibition();
}

void Application::setScreenInUse(bool inUse)
{
    screenInUse_ = inUse;
    updateScreenSaverInhibition();
}

bool Application::isHoldingScreenSaverOff() const
{
    return idleTimerDisabled_ && screenInUse_ && state_ != ApplicationState::Background;
}

void Application::setSessionLocked(bool locked)
{
    // Repeated reports of the same lock state schedule nothing.
    if (sessionLocked_ == locked)
        return;
    sessionLocked_ = locked;
    if (window_)
        scheduleWindowStateCheck();
}

void Application::updateScreenSaverInhibition()
{
    const bool wanted = isHoldingScreenSaverOff();
    // The inhibitor is made only when it is first wanted; after that it is told every change,
    // including switching off.
    if (!inhibitor_) {
        if (!wanted)
            return;
        inhibitor_ = std::make_unique<ScreenSaverInhibitor>(sessionBusAddress_);
    }
    inhibitor_->setInhibited(wanted);
}

void Application::followWindow(QWidget* window)
{
    if (window_)
        window_->removeEventFilter(this);
    window_ = window;
    // The lock watcher is made once, owned by this object, on the first window followed.
    if (window_ && !lockWatcher_) {
        lockWatcher_ = new SessionLockWatcher(sessionBusAddress_, this);
        connect(lockWatcher_, &SessionLockWatcher::lockedChanged, this, &Application::setSessionLocked);
    }
    if (window_) {
        window_->installEventFilter(this);
        followWindowState();
    }
}

bool Application::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowStateChange:
            scheduleWindowStateCheck();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void Application::scheduleWindowStateCheck()
{
    // Shows, hides and state changes within one pass of the event loop queue a single check; the
    // flag is cleared before the window is read, so later events schedule again.
    if (windowCheckScheduled_)
        return;
    windowCheckScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        windowCheckScheduled_ = false;
        // window_ is a QPointer, so a window destroyed before the check leaves it null and nothing
        // is read.
        if (window_)
            followWindowState();
    });
}

void Application::followWindowState()
{
    transitionTo(stateForWindow(window_->isVisible(), window_->isMinimized(), sessionLocked_));
}

void Application::transitionTo(ApplicationState target)
{
    // Each step sets the state it leaves behind before its callback runs.
    while (state_ != target) {
        // One state per pass: Active to Background runs Active->Inactive then
        // Inactive->Background, and Background to Active runs Background->Inactive then
        // Inactive->Active. Each pass emits the signal with the state just set.
        if (state_ == ApplicationState::Active) {
            state_ = ApplicationState::Inactive;
            if (delegate_)
                delegate_->applicationWillResignActive();
        } else if (state_ == ApplicationState::Inactive && target == ApplicationState::Active) {
            state_ = ApplicationState::Active;
            if (delegate_)
                delegate_->applicationDidBecomeActive();
        } else if (state_ == ApplicationState::Inactive) {
            state_ = ApplicationState::Background;
            if (delegate_)
                delegate_->applicationDidEnterBackground();
        } else {
            // Leaving the background always passes through the foreground's inactive state.
            state_ = ApplicationState::Inactive;
            if (delegate_)
                delegate_->applicationWillEnterForeground();
        }
        emit applicationStateChanged(state_);
    }
    // The state just reached decides whether the screen saver stays held off.
    updateScreenSaverInhibition();
}
