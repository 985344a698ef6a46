#pragma once
#include <QPixmap>
#include <QWidget>

#include "ui/PaletteColor.h"
#include "ui/RefreshColorScheme.h"

/// Shows one image scaled by its content mode, over an optional background colour token.
/// Main thread only.
class ImageView : public QWidget, public SchemeColoredView {
    Q_OBJECT
public:
    enum class ContentMode { ScaleToFill, AspectFit, AspectFill, Center };

    explicit ImageView(QWidget* parent = nullptr);

    QPixmap image() const { return image_; }
    void setImage(const QPixmap& image);
    ContentMode contentMode() const { return mode_; }
    void setContentMode(ContentMode mode);

    /// Where the image is drawn inside `bounds` for its content mode.
    QRectF imageRect(const QRectF& bounds) const;

    void refreshColorScheme() override { update(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    /// Draws the background and the image clipped to `clip`.
    void paintImage(QPainter& painter, const QPainterPath& clip);

private:
    QPixmap image_;
    ContentMode mode_ = ContentMode::AspectFit;
};
