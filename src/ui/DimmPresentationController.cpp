/*
 * Dims the screen behind a presented panel. A layer made on first use and painted black at alpha
 * 0.7 is put at the bottom of the container when presentation begins. It fades in alongside the
 * transition and fades out when dismissal begins. It is resized on each container layout and
 * removed after a cancelled presentation or a completed dismissal; a tap on it calls dismiss().
 */
#include "ui/DimmPresentationController.h"

#include <QPainter>

#include "platform/views/TapGestureRecognizer.h"
#include "platform/views/TransitionCoordinator.h"
#include "platform/views/ViewPropertyAnimator.h"
#include "platform/views/ViewTools.h"

namespace {

class DimmingLayer : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // 0.7 * 255 truncates to 178; the layer's overall alpha from ViewTools comes on top of
        // this.
        painter.fillRect(rect(), QColor(0, 0, 0, static_cast<int>(0.7 * 255)));
    }
};

}  // namespace

DimmPresentationController::~DimmPresentationController()
{
    // Deleted here only while no parent owns it; once added to the container, the container
    // deletes it, and the QPointer reads null if it is already gone.
    if (dimmView_ && !dimmView_->parent())
        delete dimmView_.data();
}

QWidget* DimmPresentationController::dimmView()
{
    if (!dimmView_) {
        dimmView_ = new DimmingLayer;
        dimmView_->setObjectName(QStringLiteral("dimmView"));
        auto* tap = new TapGestureRecognizer(dimmView_);
        // The controller is the context object, so taps after the controller is destroyed call
        // nothing.
        connect(tap, &GestureRecognizer::action, this, &DimmPresentationController::dismiss);
        // Starts invisible; the presentation transition fades it in.
        ViewTools::setAlpha(dimmView_, 0.0);
    }
    return dimmView_;
}

void DimmPresentationController::fadeDimmView(double alpha)
{
    QWidget* dimming = dimmView();
    ViewController* presented = presentedViewController();
    TransitionCoordinator* coordinator = presented ? presented->transitionCoordinator() : nullptr;
    // During a transition the fade runs with the coordinator's animation; otherwise the alpha
    // changes at once.
    if (coordinator)
        coordinator->animateAlongsideTransition([dimming, alpha](ViewPropertyAnimator& a) { a.addAlphaAnimation(dimming, alpha); });
    else
        ViewTools::setAlpha(dimming, alpha);
}

void DimmPresentationController::presentationTransitionWillBegin()
{
    PresentationController::presentationTransitionWillBegin();
    QWidget* dimming = dimmView();
    ViewTools::addSubview(containerView(), dimming);
    dimming->setGeometry(containerView()->rect());
    // Lowered so the layer lies beneath the panel in the container.
    dimming->lower();
    fadeDimmView(1.0);
}

void DimmPresentationController::containerViewDidLayoutSubviews()
{
    PresentationController::containerViewDidLayoutSubviews();
    // Resized only once the layer exists and a container is set.
    if (dimmView_ && containerView())
        dimmView_->setGeometry(containerView()->rect());
}

void DimmPresentationController::presentationTransitionDidEnd(bool completed)
{
    PresentationController::presentationTransitionDidEnd(completed);
    // Removed only if the presentation was cancelled; a completed presentation keeps the layer
    // under the panel.
    if (!completed && dimmView_)
        ViewTools::removeFromSuperview(dimmView_);
}

void DimmPresentationController::dismissalTransitionWillBegin()
{
    PresentationController::dismissalTransitionWillBegin();
    fadeDimmView(0.0);
}

void DimmPresentationController::dismissalTransitionDidEnd(bool completed)
{
    PresentationController::dismissalTransitionDidEnd(completed);
    // Removed only when the dismissal completed; a cancelled dismissal leaves the layer in the
    // container.
    if (completed && dimmView_)
        ViewTools::removeFromSuperview(dimmView_);
}

void DimmPresentationController::dismiss()
{
    // Does nothing if no view controller is presented.
    if (ViewController* presented = presentedViewController())
        presented->dismissViewControllerAnimated(true);
}
