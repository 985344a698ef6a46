#pragma once
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

namespace rlottie {
class Animation;
}

/// A vector animation shipped as JSON (Lottie format, rendered by rlottie), loaded by name from
/// resources/animations. Main thread only (rendering is synchronous).
class LottieAnimation {
public:
    ~LottieAnimation();

    /// The animation ":/animations/<name>.json"; null (and a logged error) when it is missing or
    /// not a valid animation.
    static std::shared_ptr<LottieAnimation> named(const QString& name);
    /// The animation in `json`; null when the bytes are not a valid animation.
    static std::shared_ptr<LottieAnimation> fromData(const QByteArray& json, const QString& cacheKey);

    double frameRate() const;
    int totalFrames() const;
    QSize size() const;
    /// Seconds: frames / frame rate.
    double duration() const;

    /// Frame `frame` rendered into an image of `pixels` (premultiplied ARGB), aspect kept.
    QImage renderFrame(int frame, const QSize& pixels) const;

private:
    explicit LottieAnimation(std::unique_ptr<rlottie::Animation> animation);
    std::unique_ptr<rlottie::Animation> animation_;
};
