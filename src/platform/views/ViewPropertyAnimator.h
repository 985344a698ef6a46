#pragma once
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/views/TimingCurve.h"

class QWidget;

/// Animates view properties from their value when the animation was added to a target value,
/// along a timing curve, and can be paused, scrubbed, reversed and continued: the one animation
/// mechanism of the screen layer (plain view animations, transitions, interactive drags).
///
/// Tweens capture their start value when added. Progress is the linear time fraction
/// (`fractionComplete`, 0..1) passed through the timing curve. Scrubbing a paused animator moves
/// its tweens linearly with the fraction (a finger drags at even speed); continuing from there
/// runs the rest along the curve without a jump. When the animation reaches its
/// end (or its start, when reversed) every completion runs once with that position; finishing
/// it early runs them with the position it was finished at.
///
/// A frame or alpha tween takes its property over: adding one for a view and property that a
/// running animator of another owner animates finishes that animator where it stands
/// (completions with Position::Current), so the newest animation of a property wins.
///
/// A running animator held by a shared pointer keeps itself alive until it completes, so
/// "make, start and forget" works as it does on the platform.
///
/// Main thread only. Nothing is drawn by the animator itself; views repaint as their properties
/// change.
class ViewPropertyAnimator : public QObject, public std::enable_shared_from_this<ViewPropertyAnimator> {
    Q_OBJECT
public:
    enum class Position { End, Start, Current };
    enum class State { Inactive, Active, Stopped };
    using Completion = std::function<void(Position)>;

    /// `duration` in seconds.
    ViewPropertyAnimator(double duration, TimingFunction curve, QObject* parent = nullptr);
    ~ViewPropertyAnimator() override;

    /// Starts a plain view animation at once (after `delay` seconds): `animations` adds the
    /// tweens, `completion` (may be empty) is told whether the animation ran to its end. The
    /// animator deletes itself when done; the answer is only for interrupting it.
    static QPointer<ViewPropertyAnimator> animate(double duration, double delay, TimingFunction curve,
                                                  const std::function<void(ViewPropertyAnimator&)>& animations,
                                                  std::function<void(bool finished)> completion = {});

    // --- Tweens (added before or while running; each captures the current value) -------------
    void addFrameAnimation(QWidget* view, const QRect& frame);
    void addAlphaAnimation(QWidget* view, double alpha);
    /// `apply(progress)` with the curved progress (0 at the start value, 1 at the end value).
    /// Dropped when `context` (if given) is destroyed.
    void addAnimation(std::function<void(double progress)> apply, QObject* context = nullptr);
    void addCompletion(Completion completion);

    // --- Running -------------------------------------------------------------------------------
    void startAnimation();
    void startAnimationAfterDelay(double delay);
    /// Stops time where it is; the animator stays active and can be scrubbed or continued.
    void pauseAnimation();
    /// Runs on from the current fraction in the current direction; the remaining part takes
    /// `durationFactor` x duration.
    void continueAnimation(double durationFactor);
    /// Ends now, moving every tween to `position` (Current leaves them where they are), and runs
    /// the completions with it.
    void finishAnimation(Position position);

    double fractionComplete() const { return fraction_; }
    /// Scrubs a paused or not yet started animator (which then counts as active and paused).
    void setFractionComplete(double fraction);
    bool isReversed() const { return reversed_; }
    void setReversed(bool reversed) { reversed_ = reversed; }
    bool isRunning() const { return timer_.isActive(); }
    State state() const { return state_; }
    /// True while an animator that has not completed owns a frame or alpha tween of `view`; once
    /// false, the completions of every animation of it have run.
    static bool isAnimatingView(const QWidget* view);
    double duration() const { return duration_; }

    // --- Test seam: every animator runs on one clock, real time unless a test holds it --------
    /// Stops the clock: running animators stand where they are (new ones at their start) until
    /// advanceClockForTesting() moves it on. Until releaseClockForTesting() or
    /// SharedInstances::resetAllForTesting().
    static void holdClockForTesting();
    /// Moves the held clock on by `seconds`; every running animator takes the new time at once,
    /// as its next frame would.
    static void advanceClockForTesting(double seconds);
    /// Lets the clock run on in real time from where it was held.
    static void releaseClockForTesting();

private:
    struct Tween {
        QPointer<QObject> context;
        bool hasContext = false;
        std::function<void(double)> apply;
        QWidget* propertyView = nullptr;  // frame and alpha tweens: the view they own a property of
        int propertyKey = 0;
    };

    void addPropertyTween(QWidget* view, int key, std::function<void(double)> apply);
    void applyProgress(double progress);
    void tick();
    void complete(Position position);
    void releaseProperties();

    double duration_;
    TimingFunction curve_;
    double fraction_ = 0;
    bool reversed_ = false;
    State state_ = State::Inactive;
    std::vector<Tween> tweens_;
    std::vector<Completion> completions_;
    QTimer timer_;
    /// On the animators' clock: when the running part began, and when a delayed start is due.
    double resumedAt_ = 0;
    std::optional<double> delayedStartAt_;
    std::shared_ptr<ViewPropertyAnimator> keepAlive_;
    double fractionAtResume_ = 0;
    double progress_ = 0;  // what the tweens show, 0 (start values) to 1 (end values)
    double progressAtResume_ = 0;
    double secondsToFinish_ = 0;
};
