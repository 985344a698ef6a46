/*
 * Shows an image aspect-fit and paints the outline layer over it. The layer is recomputed after
 * each new image and each resize, so it follows the fitted picture.
 */
#include "records/camera/UIImageViewWithRectangle.h"

#include <QPainter>

#include "records/camera/OverlayPreviewBorder.h"

UIImageViewWithRectangle::UIImageViewWithRectangle(QWidget* parent) : ImageView(parent)
{
    setContentMode(ContentMode::AspectFit);
}

void UIImageViewWithRectangle::setImage(const QPixmap& image)
{
    ImageView::setImage(image);
    addRectangleView();
}

void UIImageViewWithRectangle::resizeEvent(QResizeEvent* event)
{
    ImageView::resizeEvent(event);
    addRectangleView();
}

void UIImageViewWithRectangle::addRectangleView()
{
    // Only an aspect-fit picture has a known outline inside the view.
    const bool fitted = !image().isNull() && contentMode() == ContentMode::AspectFit;
    // The size is divided by devicePixelRatio, so a 2000×1500 pixmap at ratio 2 is fitted as
    // 1000×750. An empty size makes rectangle() empty, so the layer gets no path.
    rectangle_ = OverlayPreviewBorder::layer(size(), fitted ? QSizeF(image().size()) / image().devicePixelRatio() : QSizeF());
    update();
}

void UIImageViewWithRectangle::paintEvent(QPaintEvent* event)
{
    // The image is painted first so the outline lies on top of it.
    ImageView::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    rectangle_.paint(painter);
}
