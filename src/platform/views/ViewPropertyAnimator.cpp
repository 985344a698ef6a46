/*
 * Animates widget properties on one shared clock. Each animator holds tweens that map a curved
 * progress value onto a property, a timer that paces frames, and completions that run when it
 * ends. Each tick turns elapsed clock time into a linear fraction, passes that through the curve
 * and applies the result to every tween. Process-wide tables record which animator owns each
 * view's frame or alpha, so that a newer tween finishes the older owner, and list every live
 * animator so tests can hold and step the clock. Starting, delayed starts and continuing all run
 * through continueAnimation, and complete() is the one place an animator stops.
 */
#include "platform/views/ViewPropertyAnimator.h"

#include <QElapsedTimer>
#include <QWidget>

#include <algorithm>
#include <map>
#include <set>

#include "platform/views/ProcessWide.h"
#include "platform/views/ViewTools.h"

namespace {

// Second half of the owner-table key, so one view's frame and alpha can be owned by different
// animators.
enum PropertyKey { FrameKey = 1, AlphaKey = 2 };

// About 60 frames a second. Positions come from the clock, not from counting frames, so a late
// frame does not stretch the animation.
constexpr int kFrameIntervalMs = 16;

// Which animator currently animates a view's property; the newest one wins.
std::map<std::pair<const QWidget*, int>, QPointer<ViewPropertyAnimator>>& propertyOwners()
{
    // Owners are held as QPointers, so an animator destroyed without releasing reads as null;
    // isAnimatingView ignores such entries and releaseProperties erases them.
    static std::map<std::pair<const QWidget*, int>, QPointer<ViewPropertyAnimator>> owners;
    return owners;
}

struct HeldAnimationClock {
    bool held = false;
    double heldAt = 0;      // seconds on the animators' clock
    double behindReal = 0;  // how far the animators' clock runs behind real time after a hold
};

HeldAnimationClock& heldAnimationClock()
{
    static ProcessWide<HeldAnimationClock> clock;
    return clock.get();
}

double realAnimationSeconds()
{
    // Started on first use, so real seconds count from the first time the clock is read.
    static QElapsedTimer real;
    if (!real.isValid())
        real.start();
    return real.nsecsElapsed() / 1e9;
}

/// Seconds on the clock every animator runs on.
double animationClockNow()
{
    const HeldAnimationClock& clock = heldAnimationClock();
    return clock.held ? clock.heldAt : realAnimationSeconds() - clock.behindReal;
}

std::set<ViewPropertyAnimator*>& liveAnimators()
{
    // Holds every constructed animator until its destructor runs, whether it is running or not;
    // only advanceClockForTesting scans it.
    static std::set<ViewPropertyAnimator*> animators;
    return animators;
}

QRect interpolate(const QRect& from, const QRect& to, double p)
{
    // Each coordinate moves linearly and is rounded to the nearest pixel: x from 0 to 100 at p
    // 0.333 gives 33.
    auto mix = [p](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * p)); };
    return QRect(mix(from.x(), to.x()), mix(from.y(), to.y()), mix(from.width(), to.width()),
                 mix(from.height(), to.height()));
}

}  // namespace

ViewPropertyAnimator::ViewPropertyAnimator(double duration, TimingFunction curve, QObject* parent)
    : QObject(parent), duration_(std::max(0.0, duration)), curve_(curve ? std::move(curve) : TimingCurve::linear())
{
    timer_.setInterval(kFrameIntervalMs);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &ViewPropertyAnimator::tick);
    liveAnimators().insert(this);
}

ViewPropertyAnimator::~ViewPropertyAnimator()
{
    liveAnimators().erase(this);
    releaseProperties();
}

void ViewPropertyAnimator::holdClockForTesting()
{
    HeldAnimationClock& clock = heldAnimationClock();
    // Holding an already held clock changes nothing, so heldAt is not reset.
    if (clock.held)
        return;
    clock.heldAt = animationClockNow();
    clock.held = true;
}

void ViewPropertyAnimator::advanceClockForTesting(double seconds)
{
    holdClockForTesting();
    heldAnimationClock().heldAt += seconds;
    // Running animators are copied out first. A tick may complete one, and its completions can
    // construct animators (inserting into the live set) or destroy some while the set is being
    // walked; the QPointers skip any that are gone by their turn.
    std::vector<QPointer<ViewPropertyAnimator>> running;
    for (ViewPropertyAnimator* animator : liveAnimators())
        if (animator->isRunning())
            running.emplace_back(animator);
    for (const QPointer<ViewPropertyAnimator>& animator : running)
        if (animator && animator->isRunning())
            animator->tick();
}

void ViewPropertyAnimator::releaseClockForTesting()
{
    HeldAnimationClock& clock = heldAnimationClock();
    if (!clock.held)
        return;
    // Keeps the clock continuous across a hold. For example, held at clock 10 and advanced by 2 to
    // 12, then released at real time 15: behindReal becomes 3, so the clock reads 12 again and
    // runs on from there.
    clock.behindReal = realAnimationSeconds() - clock.heldAt;
    clock.held = false;
}

QPointer<ViewPropertyAnimator> ViewPropertyAnimator::animate(
    double duration, double delay, TimingFunction curve,
    const std::function<void(ViewPropertyAnimator&)>& animations, std::function<void(bool)> completion)
{
    auto* animator = new ViewPropertyAnimator(duration, std::move(curve));
    animations(*animator);
    // The completion captures the raw animator and deletes it later, after all completions have
    // run; the returned QPointer reads null from then on.
    animator->addCompletion([animator, completion = std::move(completion)](Position position) {
        if (completion)
            completion(position == Position::End);
        animator->deleteLater();
    });
    if (delay > 0)
        animator->startAnimationAfterDelay(delay);
    else
        animator->startAnimation();
    return animator;
}

bool ViewPropertyAnimator::isAnimatingView(const QWidget* view)
{
    const auto& owners = propertyOwners();
    return std::any_of(owners.begin(), owners.end(), [view](const auto& entry) {
        // An entry counts while its owner exists and has not completed, which includes an owner
        // that was never started.
        return entry.first.first == view && entry.second && entry.second->state() != State::Stopped;
    });
}

void ViewPropertyAnimator::addPropertyTween(QWidget* view, int key, std::function<void(double)> apply)
{
    // Finishing the previous owner erases its entry, so look it up again afterwards.
    const QPointer<ViewPropertyAnimator> previous = propertyOwners()[{view, key}];
    // Only an active previous owner is finished; an inactive one just loses its table entry and
    // keeps its tween.
    if (previous && previous != this && previous->state() == State::Active)
        previous->finishAnimation(Position::Current);
    propertyOwners()[{view, key}] = this;
    tweens_.push_back(Tween{view, true, std::move(apply), view, key});
}

void ViewPropertyAnimator::addFrameAnimation(QWidget* view, const QRect& frame)
{
    // The start value is read now, so a tween added mid-run starts from wherever the property
    // stands at that moment.
    const QRect from = view->geometry();
    QPointer<QWidget> guard(view);
    addPropertyTween(view, FrameKey, [guard, from, frame](double p) {
        if (guard)
            guard->setGeometry(interpolate(from, frame, p));
    });
}

void ViewPropertyAnimator::addAlphaAnimation(QWidget* view, double alpha)
{
    const double from = ViewTools::alpha(view);
    QPointer<QWidget> guard(view);
    addPropertyTween(view, AlphaKey, [guard, from, alpha](double p) {
        if (guard)
            ViewTools::setAlpha(guard, from + (alpha - from) * p);
    });
}

void ViewPropertyAnimator::addAnimation(std::function<void(double)> apply, QObject* context)
{
    tweens_.push_back(Tween{context, context != nullptr, std::move(apply), nullptr, 0});
    // Added to an active animator, the tween jumps at once to the current progress instead of
    // waiting for the next frame.
    if (state_ == State::Active)
        tweens_.back().apply(progress_);
}

void ViewPropertyAnimator::addCompletion(Completion completion)
{
    completions_.push_back(std::move(completion));
}

void ViewPropertyAnimator::startAnimation()
{
    if (state_ == State::Stopped)
        return;
    state_ = State::Active;
    // The time left is the part of the path still ahead. Going forward from fraction 0.25 gives
    // factor 0.75, which is 1.5 s of a 2 s duration; when reversed, the factor is the fraction
    // itself.
    continueAnimation(reversed_ ? fraction_ : 1.0 - fraction_);
}

void ViewPropertyAnimator::startAnimationAfterDelay(double delay)
{
    if (state_ == State::Stopped)
        return;
    state_ = State::Active;
    // The timer runs from now, but tick only starts the run once the clock passes delayedStartAt_.
    keepAlive_ = weak_from_this().lock();
    // The frames wait for the start on the animators' clock.
    delayedStartAt_ = animationClockNow() + std::max(0.0, delay);
    timer_.start();
}

void ViewPropertyAnimator::pauseAnimation()
{
    if (state_ == State::Stopped)
        return;
    state_ = State::Active;
    // Pausing also cancels a pending delayed start. The state stays active, so setFractionComplete
    // and continueAnimation still accept the animator.
    delayedStartAt_.reset();
    timer_.stop();
}

void ViewPropertyAnimator::continueAnimation(double durationFactor)
{
    if (state_ == State::Stopped)
        return;
    state_ = State::Active;
    delayedStartAt_.reset();
    keepAlive_ = weak_from_this().lock();
    // Fraction and progress at resume are the base tick interpolates from, so continuing after a
    // scrub does not jump.
    fractionAtResume_ = fraction_;
    progressAtResume_ = progress_;
    secondsToFinish_ = std::max(0.0, durationFactor * duration_);
    resumedAt_ = animationClockNow();
    timer_.start();
    // With no time left, this tick sees done at 1 and completes at once.
    if (secondsToFinish_ <= 0)
        tick();
}

void ViewPropertyAnimator::setFractionComplete(double fraction)
{
    // A running animator ignores scrubbing, and that includes a delayed one, whose timer is
    // already active.
    if (state_ == State::Stopped || isRunning())
        return;
    state_ = State::Active;
    fraction_ = std::clamp(fraction, 0.0, 1.0);
    // Scrubbed progress equals the fraction rather than the curved value, so the tweens follow it
    // linearly.
    applyProgress(fraction_);
}

void ViewPropertyAnimator::tick()
{
    const double now = animationClockNow();
    if (delayedStartAt_) {
        if (now < *delayedStartAt_)
            return;
        const double startedAt = *delayedStartAt_;
        startAnimation();
        if (!isRunning())
            return;  // nothing to run: it completed at once
        resumedAt_ = startedAt;  // the run began when the delay was over, not at this frame
    }
    const double target = reversed_ ? 0.0 : 1.0;
    const double span = std::abs(target - fractionAtResume_);
    const double elapsed = now - resumedAt_;
    // With 1.5 s to finish from fraction 0.25 going forward, 0.75 s elapsed gives done 0.5 and
    // fraction 0.625. Progress then moves from progressAtResume_ toward 1 by curve_(0.5).
    const double done = secondsToFinish_ <= 0 ? 1.0 : std::min(1.0, elapsed / secondsToFinish_);
    fraction_ = fractionAtResume_ + (reversed_ ? -1 : 1) * span * done;
    // The rest of the way runs along the curve from wherever the tweens stand.
    const double targetProgress = reversed_ ? 0.0 : 1.0;
    applyProgress(progressAtResume_ + (targetProgress - progressAtResume_) * curve_(done));
    if (done >= 1.0)
        complete(reversed_ ? Position::Start : Position::End);
}

void ViewPropertyAnimator::applyProgress(double progress)
{
    progress_ = progress;
    for (auto& tween : tweens_) {
        // A tween whose given context is gone is skipped but stays in the list.
        if (tween.hasContext && !tween.context)
            continue;
        tween.apply(progress);
    }
}

void ViewPropertyAnimator::finishAnimation(Position position)
{
    if (state_ == State::Stopped)
        return;
    if (position != Position::Current) {
        fraction_ = position == Position::End ? 1.0 : 0.0;
        // Jumping to End or Start applies progress 1 or 0 directly, without the curve.
        applyProgress(fraction_);
    }
    complete(position);
}

void ViewPropertyAnimator::complete(Position position)
{
    timer_.stop();
    delayedStartAt_.reset();
    state_ = State::Stopped;
    // The property table is released before completions run, so a completion that animates the
    // same views finds their properties free.
    releaseProperties();
    // Completions may start new animations or delete this animator (deleteLater only); a
    // self-held animator lets go of itself only once they have run.
    auto self = std::move(keepAlive_);
    auto completions = std::move(completions_);
    // A moved-from vector is valid but not necessarily empty. Clearing it means completions added
    // during the callbacks land in a fresh list, and each taken completion runs once here.
    completions_.clear();
    for (auto& completion : completions)
        completion(position);
}

void ViewPropertyAnimator::releaseProperties()
{
    auto& owners = propertyOwners();
    for (const auto& tween : tweens_) {
        if (!tween.propertyView)
            continue;
        const auto it = owners.find({tween.propertyView, tween.propertyKey});
        // Only entries owned by this animator or by a destroyed one are erased; a property a newer
        // animator has taken over stays with that animator.
        if (it != owners.end() && (it->second == this || !it->second))
            owners.erase(it);
    }
}
