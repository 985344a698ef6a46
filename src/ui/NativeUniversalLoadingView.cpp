/*
 * Runs a full-window dimming overlay with an animated oval. showLoadingView reuses the overlay
 * that is a direct child of the key window, or creates one, sizes it to the window, attaches a
 * WindowCover that follows later resizes, starts the animation and fades it in. hideLoadingView
 * fades it out and deletes it only when that fade finished. A wobble timer restarts the oval's
 * animation and a 16 ms frame timer repaints just the oval; both stop on hide and start again on
 * show once the overlay has been started.
 */
#include "ui/NativeUniversalLoadingView.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/views/ViewPropertyAnimator.h"
#include "platform/views/ViewTools.h"
#include "platform/views/Window.h"

namespace {

// Follows the window's size: the overlay always covers all of it.
class WindowCover : public QObject {
public:
    // Parented to the overlay, so it is destroyed with it; it filters the window's events.
    WindowCover(QWidget* overlay, QWidget* window) : QObject(overlay), overlay_(overlay)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            overlay_->setGeometry(static_cast<QWidget*>(watched)->rect());
        // Returning false lets the window still handle its own resize.
        return false;
    }

private:
    QWidget* overlay_;
};

void fadeTo(NativeUniversalLoadingView* view, double alpha, std::function<void(bool)> completion = {})
{
    // Animates the view's alpha over kFadeDuration with no delay; the completion gets the bool
    // that hideLoadingView reads as finished.
    ViewPropertyAnimator::animate(NativeUniversalLoadingView::kFadeDuration, 0, TimingCurve::easeInOut(),
                                  [&](ViewPropertyAnimator& a) { a.addAlphaAnimation(view, alpha); },
                                  std::move(completion));
}

}  // namespace

NativeUniversalLoadingView::NativeUniversalLoadingView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("nativeUniversalLoadingView"));
    // The oval's animation length in seconds, as milliseconds, so each wobble starts as the
    // previous one ends.
    wobbleTimer_.setInterval(static_cast<int>(OvalLayer::kAnimationDuration * 1000));
    connect(&wobbleTimer_, &QTimer::timeout, this, &NativeUniversalLoadingView::wobbleOval);
    frameTimer_.setInterval(16);
    // Each frame repaints only the oval's rectangle rounded out to whole pixels, not the dimmed
    // background.
    connect(&frameTimer_, &QTimer::timeout, this, [this] { update(ovalFrame().toAlignedRect()); });
}

NativeUniversalLoadingView* NativeUniversalLoadingView::currentLoadingView()
{
    Window* window = Window::keyWindow();
    if (!window)
        return nullptr;
    // Only direct children count, and the first one found is taken.
    const auto views = window->findChildren<NativeUniversalLoadingView*>(QString(), Qt::FindDirectChildrenOnly);
    return views.isEmpty() ? nullptr : views.first();
}

NativeUniversalLoadingView* NativeUniversalLoadingView::showLoadingView()
{
    if (NativeUniversalLoadingView* shown = currentLoadingView()) {
        if (ViewTools::alpha(shown) < 1.0)
            fadeTo(shown, 1.0);  // takes over a fade-out, which then removes nothing
        // While one overlay is in the window, no second one is made.
        return shown;
    }
    Window* window = Window::keyWindow();
    if (!window)
        return nullptr;
    auto* view = new NativeUniversalLoadingView;
    // Starts fully transparent so the fade-in begins from nothing.
    ViewTools::setAlpha(view, 0.0);
    ViewTools::addSubview(window, view);
    view->setGeometry(window->rect());
    // The overlay follows the window's size from here on.
    new WindowCover(view, window);
    view->startAnimation();
    fadeTo(view, 1.0);
    return view;
}

void NativeUniversalLoadingView::hideLoadingView()
{
    NativeUniversalLoadingView* view = currentLoadingView();
    if (!view)
        return;
    // The guard becomes null if the view is deleted during the fade, so the completion never uses
    // a deleted view.
    QPointer<NativeUniversalLoadingView> guard(view);
    fadeTo(view, 0.0, [guard](bool finished) {
        if (guard && finished) {
            // Hiding first stops both timers through hideEvent before the deferred deletion.
            guard->hide();
            guard->deleteLater();
        }
    });
}

QRectF NativeUniversalLoadingView::ovalFrame() const
{
    // E.g. a 320 x 480 view with side 84 puts the frame at (118, 198).
    return QRectF(width() / 2.0 - OvalLayer::kSide / 2, height() / 2.0 - OvalLayer::kSide / 2, OvalLayer::kSide,
                  OvalLayer::kSide);
}

void NativeUniversalLoadingView::startAnimation()
{
    // Lets showEvent restart the timers only for an overlay that was started before.
    started_ = true;
    wobbleOval();
    wobbleTimer_.start();
    frameTimer_.start();
}

void NativeUniversalLoadingView::wobbleOval()
{
    ovalLayer_.wobble();
    update();
}

void NativeUniversalLoadingView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Black at alpha 0.45, which truncates to 114 of 255.
    painter.fillRect(rect(), QColor(0, 0, 0, static_cast<int>(0.45 * 255)));
    OvalLayer::paint(painter, ovalFrame(), ovalLayer_.presentation());
}

void NativeUniversalLoadingView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Restarts only an overlay that was started and whose timers are not already running.
    if (started_ && !wobbleTimer_.isActive())
        startAnimation();
}

void NativeUniversalLoadingView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Off screen nothing needs to move: the timers stop (they start again if it is shown).
    wobbleTimer_.stop();
    frameTimer_.stop();
}

void NativeUniversalLoadingView::mousePressEvent(QMouseEvent* event)
{
    // The press is accepted so it does not propagate to the window underneath.
    event->accept();
}
