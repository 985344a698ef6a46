/*
 * Drives the one-off preview scroll of OnboardingScrollView as a chain of animation legs.
 * playInitialScrollAnimation starts one or two legs through runLeg. Each leg is a
 * QVariantAnimation that writes the vertical scroll bar value. leg_ and legEnd_ hold the running
 * leg and its end step, and the finished handler runs that step, which may start the next leg.
 * While a leg runs, an application-wide event filter passes a press, touch or wheel on the view to
 * stopPreviewAtTouch, which ends the leg at once; the filter is removed when no leg is left.
 */
#include "onboarding/OnboardingScrollView.h"

#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <QVariantAnimation>

#include <utility>

#include "services/RemoteFeatureFlags.h"

OnboardingScrollView::OnboardingScrollView(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A phone page shows no scroll bar; the wheel and the preview still scroll it.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
}

OnboardingScrollView::~OnboardingScrollView()
{
    // Removes the application-wide filter before the view goes and stops a running leg, which
    // sends no finished().
    watchTouches(false);
    if (leg_)
        leg_->stop();
}

int OnboardingScrollView::contentOffset() const
{
    return verticalScrollBar()->value();
}

void OnboardingScrollView::playInitialScrollAnimation()
{
    // Plays at most once: a finished or touched preview, or one already running, is left alone.
    if (previewScrollFinished_ || leg_)
        return;
    watchTouches(true);
    // self guards the end steps, which run later from the animation's signals, after the view may
    // be gone.
    QPointer<OnboardingScrollView> self(this);
    if (RemoteFeatureFlags::shouldScrollOnboardingToBottom()) {
        // A page shorter than the viewport gives a negative target, which the scroll bar clamps to
        // its range. Example: a 2000-point page in an 800-point viewport glides to offset 1200
        // over kLongScrollMs.
        const int bottom = widget() ? widget()->height() - viewport()->height() : 0;
        runLeg(bottom, kLongScrollMs, [self] {
            if (self)
                self->setPreviewScrollFinished(true);
        });
        return;
    }
    // Dip: down kDipDepth points in kDipDownMs, then its end step starts a leg back to 0, and only
    // that leg marks the preview finished. A touch during the dip still runs this end step, so the
    // page returns to the top.
    runLeg(kDipDepth, kDipDownMs, [self] {
        if (!self)
            return;
        self->runLeg(0, kDipUpMs, [self] {
            if (self)
                self->setPreviewScrollFinished(true);
        });
    });
}

void OnboardingScrollView::runLeg(int offset, int milliseconds, std::function<void()> atEnd)
{
    auto* animation = new QVariantAnimation(this);
    // Each leg starts from the current offset, so a chained leg continues from where the previous
    // one stopped.
    animation->setStartValue(contentOffset());
    animation->setEndValue(offset);
    animation->setDuration(milliseconds);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { verticalScrollBar()->setValue(value.toInt()); });
    connect(animation, &QAbstractAnimation::finished, this, [this, animation] {
        // A leg already ended by stopPreviewAtTouch, or replaced by a newer one, is ignored here.
        if (leg_ != animation)
            return;
        leg_ = nullptr;
        animation->deleteLater();
        // legEnd_ is cleared before the call, because the end step may call runLeg and set a new
        // legEnd_.
        if (std::function<void()> end = std::exchange(legEnd_, {}))
            end();
        // If the end step started another leg, touches stay watched for it.
        if (!leg_)
            watchTouches(false);
    });
    leg_ = animation;
    legEnd_ = std::move(atEnd);
    animation->start();
}

void OnboardingScrollView::stopPreviewAtTouch()
{
    if (previewScrollFinished_)
        return;
    // Marked finished before the end step runs, so later touches and playInitialScrollAnimation
    // calls do nothing; the dip's return leg then runs to the top untouched.
    previewScrollFinished_ = true;
    if (!leg_)
        return;
    // A stopped animation sends no finished(): end the leg here, at the offset now on screen.
    QVariantAnimation* stopped = leg_;
    leg_ = nullptr;
    stopped->stop();
    stopped->deleteLater();
    if (std::function<void()> end = std::exchange(legEnd_, {}))
        end();
    if (!leg_)
        watchTouches(false);
}

void OnboardingScrollView::watchTouches(bool watch)
{
    // Guards against installing or removing the filter twice.
    if (watch == watchingTouches_)
        return;
    watchingTouches_ = watch;
    // Presses reach the page's own controls first, so the whole application is watched while
    // the preview runs, and only events for this view or its children count.
    if (watch)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool OnboardingScrollView::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::Wheel:
        // The filter never swallows the event: after the check it goes on to
        // QScrollArea::eventFilter, so the touched control still receives it.
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && (widget == this || isAncestorOf(widget)))
            stopPreviewAtTouch();
        break;
    default:
        break;
    }
    return QScrollArea::eventFilter(watched, event);
}
