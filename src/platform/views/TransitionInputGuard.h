#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>

/// Ignores the user's presses, keys and wheel turns in one window while a screen slides or fades
/// in or out of it. A click on a screen that is still arriving would act on a step the user has
/// not seen yet, and its answer (a new question, the next step) would meet a screen that cannot
/// take it. Lives as long as the transition it guards, but holds input back for at most the
/// transition's own duration plus overrunAllowance: a transition that never ends (an animation
/// left paused, a completion never called) must not freeze the window, so input then returns,
/// the overrun is logged and `atLimit` runs once the current event is over, for the owner to
/// end the transition. Main thread only.
class TransitionInputGuard : public QObject {
public:
    /// How long past its own duration a transition may run before input returns.
    static constexpr std::chrono::milliseconds overrunAllowance{3000};

    /// `transition` names the transition in the log line of an overrun.
    TransitionInputGuard(QWidget* window, QString transition, std::chrono::milliseconds duration,
                         std::function<void()> atLimit);
    ~TransitionInputGuard() override;

    /// Whether input in the window is still held back.
    bool isHoldingInput() const { return holding_; }

    /// Test seam: the limits of the guards made from now on are measured on a clock that only
    /// advanceClockForTesting moves, until SharedInstances::resetAllForTesting().
    static void useManualClockForTesting();
    /// Moves the manual clock on and lets every guard whose limit it reached act on it.
    static void advanceClockForTesting(std::chrono::milliseconds by);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reachLimit();
    void giveInputBack();

    QPointer<QWidget> window_;
    QString transition_;
    std::function<void()> atLimit_;
    QTimer limit_;
    /// On the manual clock: when the limit is reached.
    std::chrono::milliseconds manualDeadline_{0};
    bool holding_ = true;
};
