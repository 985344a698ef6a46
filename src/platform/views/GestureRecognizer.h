#pragma once
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>

/// Recognises a gesture from the mouse, which plays the finger: a click is a tap, a held click a
/// long press, a drag a pan. A recogniser watches presses that start on its view or any view
/// inside it, without taking them from those views until it recognises its gesture; then, when
/// it cancels touches in its view (the default), the pressed widget gets its press cancelled
/// (a release far outside it, so buttons do not fire) and the rest of the press goes only to
/// the recogniser. A tap leaves presses on buttons inside its view to the buttons. Only one
/// recogniser wins a press: when one recognises, the others watching
/// the same press fail.
///
/// Targets connect to action(): continuous gestures (pan, long press) send it for began,
/// changed, ended and cancelled; discrete ones (tap) once, when recognised (ended). After an
/// ended, cancelled or failed gesture the state returns to possible.
///
/// A gesture in progress is cancelled when its view is hidden or the application goes inactive.
/// Main thread only.
class GestureRecognizer : public QObject {
    Q_OBJECT
public:
    /// The platform's state values: possible 0, began 1, changed 2, ended 3, cancelled 4,
    /// failed 5.
    enum class State { Possible = 0, Began = 1, Changed = 2, Ended = 3, Cancelled = 4, Failed = 5 };

    /// Attaches to `view`, which owns the recogniser.
    explicit GestureRecognizer(QWidget* view);
    ~GestureRecognizer() override;

    QWidget* view() const { return view_; }
    State state() const { return state_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return cancelsTouches_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouches_ = cancels; }

    /// Where the finger is (or was last), in `view`'s coordinates.
    QPointF locationInView(const QWidget* view) const;

    /// Ends the gesture in progress: cancelled when it had begun, failed otherwise.
    void cancel();

signals:
    void action(GestureRecognizer* recognizer);

protected:
    /// A press (or its moves, its release) at `global` screen position, `timestampMs` apart.
    virtual void touchBegan(const QPointF& global, qint64 timestampMs) = 0;
    virtual void touchMoved(const QPointF& global, qint64 timestampMs) = 0;
    virtual void touchEnded(const QPointF& global, qint64 timestampMs) = 0;
    /// Back to the starting state after a gesture, for the next press.
    virtual void reset() {}

    /// Moves to `state`, sending the action where the gesture's kind asks for it.
    void setState(State state);
    /// Discrete gestures send the action only when recognised.
    virtual bool isContinuous() const = 0;
    /// A recogniser that yields to controls does not watch presses that start on a button
    /// inside its view, so the button keeps its click (as a tap does on the platform).
    virtual bool yieldsToControls() const { return false; }

    QPointF startLocation_;    // global
    QPointF currentLocation_;  // global

private:
    friend class GestureDispatcher;

    QPointer<QWidget> view_;
    State state_ = State::Possible;
    bool enabled_ = true;
    bool cancelsTouches_ = true;
    bool tracking_ = false;
};
