#pragma once
#include "ui/ShapeLayer.h"
#include "ui/ImageView.h"

/// An aspect-fit image view with the white outline around the picture it shows
/// (OverlayPreviewBorder), laid out again whenever the image or the size changes.
/// Main thread only.
class UIImageViewWithRectangle : public ImageView {
    Q_OBJECT
public:
    explicit UIImageViewWithRectangle(QWidget* parent = nullptr);

    void setImage(const QPixmap& image);
    /// The outline layer as drawn now (no path before there is an image).
    const ShapeLayer& rectangleLayer() const { return rectangle_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void addRectangleView();
    ShapeLayer rectangle_;
};
