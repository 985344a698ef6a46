/*
 * Holds a pixmap and a content mode and repaints when either changes. paintEvent clips to the
 * whole widget and hands over to paintImage. paintImage fills the colour scheme's background
 * inside the clip, then draws the pixmap in the rectangle imageRect chooses for the mode.
 */
#include "ui/ImageView.h"

#include <QPainter>
#include <QPainterPath>

ImageView::ImageView(QWidget* parent) : QWidget(parent) {}

void ImageView::setImage(const QPixmap& image)
{
    image_ = image;
    update();
}

void ImageView::setContentMode(ContentMode mode)
{
    mode_ = mode;
    update();
}

QRectF ImageView::imageRect(const QRectF& bounds) const
{
    // Sizes are taken in points by dividing by the pixmap's ratio; a null or empty image is drawn
    // nowhere.
    const QSizeF size = QSizeF(image_.size()) / image_.devicePixelRatio();
    if (size.isEmpty())
        return {};
    QSizeF drawn = size;
    switch (mode_) {
    case ContentMode::ScaleToFill:
        return bounds;
    case ContentMode::AspectFit:
        drawn = size.scaled(bounds.size(), Qt::KeepAspectRatio);
        break;
    case ContentMode::AspectFill:
        drawn = size.scaled(bounds.size(), Qt::KeepAspectRatioByExpanding);
        break;
    // Center keeps the image's own size, so a large image overflows the bounds and the clip cuts
    // it.
    case ContentMode::Center:
        break;
    }
    // Example: a 40×20 image with AspectFit in 100×100 bounds is drawn at 100×50, with its
    // top-left corner at (0, 25).
    return {bounds.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn};
}

void ImageView::paintImage(QPainter& painter, const QPainterPath& clip)
{
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipPath(clip);
    const QColor background = RefreshColorScheme::backgroundColor(this).resolved();
    // An invalid colour leaves the area unpainted, so whatever lies behind shows through.
    if (background.isValid())
        painter.fillPath(clip, background);
    if (!image_.isNull())
        painter.drawPixmap(imageRect(QRectF(rect())), image_, QRectF(image_.rect()));
}

void ImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QPainterPath all;
    all.addRect(QRectF(rect()));
    paintImage(painter, all);
}
