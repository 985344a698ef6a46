/*
 * Plays a shared animation in a widget by moving a progress value (0..1) on a precise timer and
 * repainting the matching frame. play() stores the endpoints and the completion, restarts the
 * elapsed clock and starts the timer. Each tick() derives progress from the elapsed time, and
 * paintEvent() turns progress into a frame index, renders it aspect-fitted and centred, and tints
 * it when the colour is valid.
 */
#include "platform/animation/LottieAnimationView.h"

#include <QPainter>

#include "platform/animation/LottieAnimation.h"

LottieAnimationView::LottieAnimationView(QWidget* parent) : QWidget(parent)
{
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &LottieAnimationView::tick);
}

LottieAnimationView::~LottieAnimationView() = default;

void LottieAnimationView::setAnimation(std::shared_ptr<LottieAnimation> animation)
{
    stop();
    animation_ = std::move(animation);
    progress_ = 0;
    update();
}

void LottieAnimationView::setTintColor(const QColor& color)
{
    tint_ = color;
    update();
}

void LottieAnimationView::setCurrentProgress(double progress)
{
    progress_ = std::clamp(progress, 0.0, 1.0);
    update();
}

void LottieAnimationView::play(double fromProgress, double toProgress, Completion completion)
{
    // Ends any running play first, so its completion is told false before the new one replaces it.
    finish(false);
    if (!animation_) {
        if (completion)
            completion(false);
        return;
    }
    from_ = fromProgress;
    to_ = toProgress;
    progress_ = fromProgress;
    completion_ = std::move(completion);
    clock_.start();
    // One tick per animation frame: 30 fps gives int(33.3) = 33 ms, and a frame rate below 1
    // counts as 1, giving 1000 ms.
    timer_.start(int(1000 / std::max(1.0, animation_->frameRate())));
    update();
}

void LottieAnimationView::stop()
{
    finish(false);
}

void LottieAnimationView::finish(bool finished)
{
    timer_.stop();
    // completion_ is emptied before the call, so a completion that itself calls play() or stop()
    // cannot be run a second time.
    if (Completion completion = std::exchange(completion_, {}))
        completion(finished);
}

void LottieAnimationView::tick()
{
    const double span = to_ - from_;
    // Wall time for the span: a 2 s animation from 0.25 to 0.75 at speed 2 takes 2 * 0.5 / 2 = 0.5
    // s, and a zero span finishes on the first tick.
    const double seconds = animation_->duration() * std::abs(span) / speed_;
    double fraction = seconds > 0 ? clock_.elapsed() / 1000.0 / seconds : 1;
    if (fraction >= 1 && loopMode_ == LoopMode::Loop) {
        fraction = std::fmod(fraction, 1.0);
        clock_.restart();
    }
    progress_ = from_ + span * std::min(fraction, 1.0);
    update();
    if (fraction >= 1)
        finish(true);
}

void LottieAnimationView::paintEvent(QPaintEvent*)
{
    if (!animation_)
        return;
    const QSizeF fitted = QSizeF(animation_->size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const qreal ratio = devicePixelRatioF();
    // With 60 frames, progress 0.5 gives round(29.5) = 30.
    const int frame = int(std::lround(progress_ * (animation_->totalFrames() - 1)));
    QImage image = animation_->renderFrame(frame, (fitted * ratio).toSize());
    image.setDevicePixelRatio(ratio);
    if (tint_.isValid()) {
        QPainter tinter(&image);
        tinter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tinter.fillRect(image.rect(), tint_);
    }
    QPainter painter(this);
    painter.drawImage(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), image);
}
