#pragma once
#include <QObject>
#include <QPointer>
#include <QWidget>

/// Ignores the user's presses, keys and wheel turns in one window while a screen slides or fades
/// in or out of it. A click on a screen that is still arriving would act on a step the user has
/// not seen yet, and its answer (a new question, the next step) would meet a screen that cannot
/// take it. Lives exactly as long as the transition it guards. Main thread only.
class TransitionInputGuard : public QObject {
public:
    explicit TransitionInputGuard(QWidget* window);
    ~TransitionInputGuard() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
};
