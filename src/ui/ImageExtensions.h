#pragma once
#include <QImage>
#include <QSizeF>

/// Resized copies of an image; none changes the original. Sizes are in points; an image's
/// devicePixelRatio is its scale factor. Any thread.
namespace ImageExtensions {

/// Where an image of `imageSize` is drawn to fit inside `target`, keeping its aspect ratio and
/// centred on the free axis.
QRectF fitRect(const QSizeF& imageSize, const QSizeF& target);
/// Where it is drawn to fill `target`, keeping its aspect ratio, centred (the overflow is cut).
QRectF fillRect(const QSizeF& imageSize, const QSizeF& target);

/// The image fitted inside `target` on a transparent canvas of that size at scale 2; a null
/// image (and a logged "could not scale image") when it cannot be drawn.
QImage imageByScalingProportionallyToSize(const QImage& image, const QSizeF& target);
/// The image filling `target` on a transparent canvas at `screenScale`.
QImage imageWithImageConvertToSize(const QImage& image, const QSizeF& target, double screenScale);
/// The same pixels with a scale factor that makes the longer side `edge` points.
QImage scaleToEdgeSize(const QImage& image, double edge);

}  // namespace ImageExtensions
