#pragma once
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class TransitionContext;
class ViewPropertyAnimator;

/// Lets the screens and presentation controller of a running modal transition animate their
/// own views in step with it (dimming, fading chrome). Alongside animations join the
/// transition's interruptible animator when it has one, so they follow an interactive drag and
/// reverse with a cancellation; otherwise they run for the transition's duration. In a
/// transition without animation they are applied at once.
/// Main thread only.
class TransitionCoordinator {
public:
    using Animation = std::function<void(ViewPropertyAnimator& animator)>;
    using Completion = std::function<void(const TransitionContext& context)>;

    explicit TransitionCoordinator(std::shared_ptr<TransitionContext> context);
    ~TransitionCoordinator();

    /// Adds tweens (through `animation`) to the transition; `completion` runs when it ends.
    /// Answers false when the transition has already ended.
    bool animateAlongsideTransition(Animation animation, Completion completion = {});

    bool isAnimated() const;
    bool isInteractive() const;
    bool isCancelled() const;

    // --- Used by the transition that owns the coordinator --------------------------------------
    /// From now on alongside animations go into `animator`; tweens registered so far are added.
    void attach(const std::shared_ptr<ViewPropertyAnimator>& animator);
    /// Runs the registered tweens on an animator of their own, for `duration` seconds.
    void runAlone(double duration);
    /// The transition ended: animations not yet done jump to their end (or their start when the
    /// transition was cancelled) and the completions run.
    void transitionDidEnd();

private:
    std::weak_ptr<TransitionContext> context_;
    std::shared_ptr<ViewPropertyAnimator> animator_;
    std::vector<Animation> pending_;
    std::vector<Completion> completions_;
    bool ended_ = false;
};
