#pragma once
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include "platform/views/ViewController.h"

/// Manages one modal presentation from the start of its presentation to the end of its
/// dismissal: where the presented view goes in the container, whether the presenter's view
/// leaves the window, and any views of its own around the presented one (dimming, chrome).
/// Subclass it for custom presentations and answer it from a transitioning delegate.
///
/// The transition calls, in order: presentationTransitionWillBegin, (animation),
/// presentationTransitionDidEnd; later dismissalTransitionWillBegin, (animation),
/// dismissalTransitionDidEnd. Whenever the container changes size it calls
/// containerViewWillLayoutSubviews and containerViewDidLayoutSubviews.
///
/// Main thread only.
class ModalPresentationController : public QObject {
    Q_OBJECT
public:
    ModalPresentationController(ViewController* presented, ViewController* presenting);

    ViewController* presentedViewController() const { return presented_; }
    ViewController* presentingViewController() const { return presenting_; }
    /// The container covering the window; none before the presentation starts.
    QWidget* containerView() const { return container_; }

    /// The view the transition animates in and out; the presented screen's view by default.
    virtual QWidget* presentedView() const;
    /// The presented view's frame in container coordinates; the whole container by default.
    virtual QRect frameOfPresentedViewInContainerView() const;
    /// Whether the presentation covers the whole screen (informational, as on the platform).
    virtual bool shouldPresentInFullscreen() const { return true; }
    /// Whether the presenter's view leaves the window while the presentation stands (and the
    /// presenter gets disappearance calls).
    virtual bool shouldRemovePresentersView() const { return false; }

    virtual void presentationTransitionWillBegin() {}
    virtual void presentationTransitionDidEnd(bool completed) { Q_UNUSED(completed) }
    virtual void dismissalTransitionWillBegin() {}
    virtual void dismissalTransitionDidEnd(bool completed) { Q_UNUSED(completed) }
    virtual void containerViewWillLayoutSubviews() {}
    virtual void containerViewDidLayoutSubviews() {}

private:
    friend class ModalPresentation;

    QPointer<ViewController> presented_;
    QPointer<ViewController> presenting_;
    QPointer<QWidget> container_;
};
