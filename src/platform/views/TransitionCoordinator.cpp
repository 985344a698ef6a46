/*
 * Collects one transition's tween callbacks and completion callbacks and sends them to an animator
 * once there is one. Tweens registered before attach() wait in pending_ and are replayed into the
 * animator then; later ones go straight in. transitionDidEnd() closes the coordinator: leftover
 * tweens get a zero-length animator, an unstopped animator is forced to its end or start, and the
 * completions run. The context is held weakly, so the queries answer false once it is gone.
 */
#include "platform/views/TransitionCoordinator.h"

#include "platform/views/TransitionContext.h"
#include "platform/views/ViewPropertyAnimator.h"

TransitionCoordinator::TransitionCoordinator(std::shared_ptr<TransitionContext> context) : context_(context) {}

TransitionCoordinator::~TransitionCoordinator() = default;

bool TransitionCoordinator::animateAlongsideTransition(Animation animation, Completion completion)
{
    // After transitionDidEnd nothing is queued, since nothing would run it.
    if (ended_)
        return false;
    if (animation) {
        if (animator_)
            animation(*animator_);
        else
            pending_.push_back(animation);
    }
    if (completion)
        completions_.push_back(std::move(completion));
    return true;
}

bool TransitionCoordinator::isAnimated() const
{
    // The context is weak: once the transition released it, the answer is false.
    auto context = context_.lock();
    return context && context->isAnimated();
}

bool TransitionCoordinator::isInteractive() const
{
    auto context = context_.lock();
    return context && context->isInteractive();
}

bool TransitionCoordinator::isCancelled() const
{
    auto context = context_.lock();
    return context && context->transitionWasCancelled();
}

void TransitionCoordinator::attach(const std::shared_ptr<ViewPropertyAnimator>& animator)
{
    animator_ = animator;
    // Pending tweens are replayed in registration order, then cleared so a later attach cannot add
    // them twice.
    for (auto& animation : pending_)
        animation(*animator_);
    pending_.clear();
}

void TransitionCoordinator::runAlone(double duration)
{
    // Attached before startAnimation so the pending tweens are part of the run.
    attach(std::make_shared<ViewPropertyAnimator>(duration, TimingCurve::easeInOut()));
    animator_->startAnimation();
}

void TransitionCoordinator::transitionDidEnd()
{
    if (ended_)
        return;
    // Set first, so a completion that calls animateAlongsideTransition gets false and a second end
    // returns at once.
    ended_ = true;
    auto context = context_.lock();
    const bool cancelled = context && context->transitionWasCancelled();
    // Tweens never attached (a transition without animation) get a 0-second animator, which
    // finishAnimation applies immediately.
    if (!pending_.empty())
        attach(std::make_shared<ViewPropertyAnimator>(0.0, TimingCurve::linear()));
    if (animator_ && animator_->state() != ViewPropertyAnimator::State::Stopped)
        animator_->finishAnimation(cancelled ? ViewPropertyAnimator::Position::Start : ViewPropertyAnimator::Position::End);
    // With the context gone, the completions are dropped without running but still cleared.
    if (context)
        for (auto& completion : completions_)
            completion(*context);
    completions_.clear();
}
