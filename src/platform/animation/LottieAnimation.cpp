/*
 * Wraps an rlottie animation for loading and rendering. named reads "<name>.json" from the
 * bundle's animations folder and passes it to fromData, which parses it; both return null for
 * unusable input. The size and timing accessors forward to the wrapped rlottie object. renderFrame
 * draws one clamped frame into a fresh transparent image.
 */
#include "platform/animation/LottieAnimation.h"

#include <QLoggingCategory>

#include <rlottie.h>

#include "platform/foundation/Bundle.h"

Q_LOGGING_CATEGORY(lcLottie, "sonarium.animation")

LottieAnimation::LottieAnimation(std::unique_ptr<rlottie::Animation> animation) : animation_(std::move(animation)) {}

LottieAnimation::~LottieAnimation() = default;

std::shared_ptr<LottieAnimation> LottieAnimation::named(const QString& name)
{
    // An empty name or a missing or empty resource returns null silently; only bytes that fail to
    // parse are logged.
    if (name.isEmpty())
        return nullptr;
    const QByteArray json = Bundle::dataForResource(name, QStringLiteral("json"), QStringLiteral("animations"));
    if (json.isEmpty())
        return nullptr;
    auto animation = fromData(json, name);
    if (!animation)
        qCWarning(lcLottie) << "The animation" << name << "is not a valid animation file";
    return animation;
}

std::shared_ptr<LottieAnimation> LottieAnimation::fromData(const QByteArray& json, const QString& cacheKey)
{
    // No cache: every load parses its own copy, so a replaced resource is never served stale.
    auto animation = rlottie::Animation::loadFromData(json.toStdString(), cacheKey.toStdString(), "", false);
    // An animation with zero frames counts as invalid, which also keeps renderFrame's clamp range
    // from 0 to totalFrames() - 1 non-empty.
    if (!animation || animation->totalFrame() == 0)
        return nullptr;
    // The object is built with new rather than make_shared because the constructor is private.
    return std::shared_ptr<LottieAnimation>(new LottieAnimation(std::move(animation)));
}

double LottieAnimation::frameRate() const
{
    return animation_->frameRate();
}

int LottieAnimation::totalFrames() const
{
    return int(animation_->totalFrame());
}

QSize LottieAnimation::size() const
{
    size_t width = 0, height = 0;
    animation_->size(width, height);
    return {int(width), int(height)};
}

double LottieAnimation::duration() const
{
    return animation_->duration();
}

QImage LottieAnimation::renderFrame(int frame, const QSize& pixels) const
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // The image is filled transparent first so pixels the animation leaves uncovered stay clear,
    // and an empty size returns this blank image without rendering.
    image.fill(Qt::transparent);
    if (pixels.isEmpty())
        return image;
    // rlottie draws straight into the image's pixel buffer, and passing bytesPerLine keeps rows in
    // step when Qt pads them.
    rlottie::Surface surface(reinterpret_cast<uint32_t*>(image.bits()), size_t(pixels.width()),
                             size_t(pixels.height()), size_t(image.bytesPerLine()));
    // Out-of-range frames are clamped: with 60 frames, -5 draws frame 0 and 100 draws frame 59.
    animation_->renderSync(size_t(std::clamp(frame, 0, totalFrames() - 1)), surface);
    return image;
}
