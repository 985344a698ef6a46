#pragma once
#include <QElapsedTimer>
#include <QColor>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class LottieAnimation;

/// Plays a LottieAnimation, aspect-fitted into the view: between two progress values (0..1),
/// once or looping, at a speed factor, with a completion told whether the play finished (true)
/// or was interrupted by stop(), another play() or having nothing to play (false).
/// Main thread only.
class LottieAnimationView : public QWidget {
    Q_OBJECT
public:
    enum class LoopMode { PlayOnce, Loop };
    using Completion = std::function<void(bool finished)>;

    explicit LottieAnimationView(QWidget* parent = nullptr);
    ~LottieAnimationView() override;

    std::shared_ptr<LottieAnimation> animation() const { return animation_; }
    void setAnimation(std::shared_ptr<LottieAnimation> animation);

    LoopMode loopMode() const { return loopMode_; }
    void setLoopMode(LoopMode mode) { loopMode_ = mode; }
    double animationSpeed() const { return speed_; }
    void setAnimationSpeed(double speed) { speed_ = speed > 0 ? speed : 1; }

    /// When set, every drawn pixel takes this colour (its alpha kept): one-colour animations then
    /// follow the colour scheme.
    QColor tintColor() const { return tint_; }
    void setTintColor(const QColor& color);

    bool isAnimationPlaying() const { return timer_.isActive(); }
    double currentProgress() const { return progress_; }
    void setCurrentProgress(double progress);

    /// Plays from `fromProgress` to `toProgress`; without an animation the completion runs at
    /// once with false.
    void play(double fromProgress, double toProgress, Completion completion = {});
    void stop();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void tick();
    void finish(bool finished);

    std::shared_ptr<LottieAnimation> animation_;
    LoopMode loopMode_ = LoopMode::PlayOnce;
    double speed_ = 1;
    double progress_ = 0;
    double from_ = 0;
    double to_ = 1;
    QColor tint_;
    Completion completion_;
    QTimer timer_;
    QElapsedTimer clock_;
};
