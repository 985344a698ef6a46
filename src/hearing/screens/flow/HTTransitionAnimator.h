#pragma once
#include <memory>

#include "platform/views/TransitionContext.h"
#include "platform/views/Transitioning.h"
#include "platform/views/ViewPropertyAnimator.h"

/// A hearing-test transition run by one ViewPropertyAnimator, made once per transition, so that
/// the navigation stack can finish it at its end when the next change comes and a test can hold
/// it part-way. A subclass builds the animation (its completion completes the context), or none
/// when the pair of screens takes no part: the change then happens at once.
/// Main thread only.
class HTTransitionAnimator : public AnimatedTransitioning {
public:
    void animateTransition(TransitionContext& context) override
    {
        if (auto animator = interruptibleAnimatorForTransition(context))
            animator->startAnimation();
        else
            context.completeTransition(true);
    }
    /// The same animator for every call during one transition.
    std::shared_ptr<ViewPropertyAnimator> interruptibleAnimatorForTransition(TransitionContext& context) override
    {
        if (!animator_)
            animator_ = makeAnimation(context);
        return animator_;
    }

    /// The animation of the running (or last) transition.
    std::shared_ptr<ViewPropertyAnimator> propertyAnimator() const { return animator_; }

protected:
    /// Sets the screens up for the start and answers the animation, not yet started.
    virtual std::shared_ptr<ViewPropertyAnimator> makeAnimation(TransitionContext& context) = 0;

private:
    std::shared_ptr<ViewPropertyAnimator> animator_;
};
