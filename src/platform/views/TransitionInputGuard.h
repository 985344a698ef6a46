#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <chrono>

/// Ignores the user's presses, keys and wheel turns in one window while a screen slides or fades
/// in or out of it. A click on a screen that is still arriving would act on a step the user has
/// not seen yet, and its answer (a new question, the next step) would meet a screen that cannot
/// take it. Lives as long as the transition it guards, but holds input back for at most the
/// transition's own duration plus overrunAllowance: a transition that never ends (an animation
/// left paused, a completion never called) must not freeze the window, so input then returns
/// and the overrun is logged. Main thread only.
class TransitionInputGuard : public QObject {
public:
    /// How long past its own duration a transition may run before input returns.
    static constexpr std::chrono::milliseconds overrunAllowance{3000};

    /// `transition` names the transition in the log line of an overrun.
    TransitionInputGuard(QWidget* window, QString transition, std::chrono::milliseconds duration);
    ~TransitionInputGuard() override;

    /// Whether input in the window is still held back.
    bool isHoldingInput() const { return holding_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void giveInputBack();

    QPointer<QWidget> window_;
    QString transition_;
    QTimer limit_;
    bool holding_ = true;
};
