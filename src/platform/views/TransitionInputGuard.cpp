/*
 * Blocks user input to one window while a transition runs, with a time limit. The constructor
 * installs an application-wide event filter and arms either a single-shot QTimer or, in tests, a
 * deadline on a process-wide manual clock. eventFilter swallows presses, keys, wheel and touch
 * events aimed at any widget of the guarded window. The limit and the destructor both go through
 * giveInputBack, which acts once: it stops the timer, leaves the manual-clock set and removes the
 * filter.
 */
#include "platform/views/TransitionInputGuard.h"

#include <QApplication>
#include <QEvent>
#include <QLoggingCategory>

#include <set>

#include "platform/views/ProcessWide.h"

Q_DECLARE_LOGGING_CATEGORY(lcViewController)

namespace {

// Only these types are held back; paint, hover, resize and the rest always pass.
bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

struct InputGuardManualClock {
    bool used = false;
    std::chrono::milliseconds now{0};
};

InputGuardManualClock& inputGuardManualClock()
{
    static ProcessWide<InputGuardManualClock> clock;
    return clock.get();
}

/// The guards still holding input on the manual clock.
std::set<TransitionInputGuard*>& manuallyTimedInputGuards()
{
    // A plain static set; giveInputBack erases each guard, so a destroyed guard never stays in it.
    static std::set<TransitionInputGuard*> guards;
    return guards;
}

}  // namespace

TransitionInputGuard::TransitionInputGuard(QWidget* window, QString transition, std::chrono::milliseconds duration,
                                           std::function<void()> atLimit)
    : window_(window), transition_(std::move(transition)), atLimit_(std::move(atLimit))
{
    // Installed last, so it sees the events before the gesture recognisers' filter does.
    qApp->installEventFilter(this);
    const InputGuardManualClock& manual = inputGuardManualClock();
    // The clock is chosen at construction: with the manual clock at 500 ms and a 300 ms duration
    // the deadline is 500 + 300 + 3000 = 3800 ms.
    if (manual.used) {
        manualDeadline_ = manual.now + duration + overrunAllowance;
        manuallyTimedInputGuards().insert(this);
        return;
    }
    limit_.setSingleShot(true);
    // A coarse timer's few milliseconds of slack do not matter against a 3000 ms allowance.
    limit_.setTimerType(Qt::CoarseTimer);
    connect(&limit_, &QTimer::timeout, this, &TransitionInputGuard::reachLimit);
    // A 250 ms fade, for example, gets its input back after 3250 ms if it never ends.
    limit_.start(duration + overrunAllowance);
}

TransitionInputGuard::~TransitionInputGuard()
{
    giveInputBack();
}

void TransitionInputGuard::useManualClockForTesting()
{
    inputGuardManualClock().used = true;
}

void TransitionInputGuard::advanceClockForTesting(std::chrono::milliseconds by)
{
    InputGuardManualClock& manual = inputGuardManualClock();
    manual.now += by;
    // Iterates a copy because reachLimit erases from the real set; the membership check skips
    // guards that gave input back earlier in the loop.
    const std::set<TransitionInputGuard*> guards = manuallyTimedInputGuards();
    for (TransitionInputGuard* guard : guards)
        if (manuallyTimedInputGuards().count(guard) && guard->manualDeadline_ <= manual.now)
            guard->reachLimit();
}

void TransitionInputGuard::reachLimit()
{
    // A timeout or deadline after input was already given back does nothing.
    if (!holding_)
        return;
    qCWarning(lcViewController).nospace() << "The transition " << transition_ << " has not ended " << overrunAllowance.count()
                                          << " ms past its duration; it is ended where it stands and the window takes input again";
    giveInputBack();
    // The owner ends the transition, which may delete this guard: not while it is still on the stack.
    if (atLimit_)
        QTimer::singleShot(0, qApp, atLimit_);
}

void TransitionInputGuard::giveInputBack()
{
    // holding_ makes this run once, although both reachLimit and the destructor call it.
    if (!holding_)
        return;
    holding_ = false;
    limit_.stop();
    manuallyTimedInputGuards().erase(this);
    qApp->removeEventFilter(this);
}

bool TransitionInputGuard::eventFilter(QObject* watched, QEvent* event)
{
    // window_ is a QPointer, so once the window is deleted every event passes.
    if (!holding_ || !window_ || !isUserInput(event->type()) || !watched->isWidgetType())
        return false;
    // Compares top-level windows, so input to any child widget of the guarded window is swallowed,
    // while other windows keep theirs.
    return static_cast<QWidget*>(watched)->window() == window_;
}
