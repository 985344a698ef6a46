/*
 * Computes fit and fill rectangles for an image's size in points and draws the image into a new
 * transparent canvas at a given scale. The public resizers combine pointSize, one rectangle helper
 * and drawOnCanvas. scaleToEdgeSize only changes the scale factor and leaves the pixels alone.
 */
#include "ui/ImageExtensions.h"

#include <QLoggingCategory>
#include <QPainter>

Q_LOGGING_CATEGORY(lcImages, "sonarium.ui.images")

namespace ImageExtensions {

QRectF fitRect(const QSizeF& imageSize, const QSizeF& target)
{
    // Equal sizes skip the arithmetic.
    if (imageSize == target)
        return {QPointF(0, 0), target};
    const double sx = target.width() / imageSize.width();
    const double sy = target.height() / imageSize.height();
    const double s = std::min(sx, sy);
    const QSizeF drawn = imageSize * s;
    QPointF origin(0, 0);
    // Example: a 100×50 image in a 50×50 target gives sx 0.5, sy 1 and s 0.5. It is drawn at
    // 50×25, with y = (50 − 25) / 2 = 12.5.
    if (sx < sy)
        origin.setY((target.height() - drawn.height()) * 0.5);
    else if (sx > sy)
        origin.setX((target.width() - drawn.width()) * 0.5);
    return {origin, drawn};
}

QRectF fillRect(const QSizeF& imageSize, const QSizeF& target)
{
    // Example: a 100×50 image in a 50×50 target gives s = max(0.5, 1) = 1. The origin's x is −25,
    // so 25 points hang over each side and the canvas cuts them off.
    const double s = std::max(target.width() / imageSize.width(), target.height() / imageSize.height());
    const QSizeF drawn = imageSize * s;
    return {QPointF((target.width() - drawn.width()) * 0.5, (target.height() - drawn.height()) * 0.5), drawn};
}

namespace {

QImage drawOnCanvas(const QImage& image, const QSizeF& target, double scale, const QRectF& where)
{
    const QSize pixels = (target * scale).toSize();
    // A null image, or a target that rounds to no pixels, yields a null image with a warning.
    if (image.isNull() || pixels.isEmpty()) {
        qCWarning(lcImages) << "could not scale image";
        return {};
    }
    QImage canvas(pixels, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    // The canvas's ratio is set before painting, so the painter maps `where`, given in points,
    // onto the canvas's pixels.
    canvas.setDevicePixelRatio(scale);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(where, image);
    return canvas;
}

QSizeF pointSize(const QImage& image)
{
    return QSizeF(image.size()) / image.devicePixelRatio();
}

}  // namespace

QImage imageByScalingProportionallyToSize(const QImage& image, const QSizeF& target)
{
    // A null image still reaches drawOnCanvas, with an empty rectangle, so the failure is reported
    // there.
    return drawOnCanvas(image, target, 2.0, image.isNull() ? QRectF() : fitRect(pointSize(image), target));
}

QImage imageWithImageConvertToSize(const QImage& image, const QSizeF& target, double screenScale)
{
    return drawOnCanvas(image, target, screenScale, image.isNull() ? QRectF() : fillRect(pointSize(image), target));
}

QImage scaleToEdgeSize(const QImage& image, double edge)
{
    const QSizeF size = pointSize(image);
    const double longer = size.height() > size.width() ? size.height() : size.width();
    QImage scaled = image;
    // Example: 200×100 pixels at ratio 2 are 100×50 points. With an edge of 25 the ratio becomes
    // 100 / 25 × 2 = 8, giving 25×12.5 points.
    scaled.setDevicePixelRatio(longer / edge * image.devicePixelRatio());
    return scaled;
}

}  // namespace ImageExtensions
