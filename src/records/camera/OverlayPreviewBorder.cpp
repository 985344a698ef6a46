/*
 * Computes the white outline that frames an aspect-fit picture inside a view, and wraps it in a
 * stroked shape layer. layer() takes its path from rectangle(), and leaves the path empty when
 * that rect is empty.
 */
#include "records/camera/OverlayPreviewBorder.h"

#include <algorithm>
#include <cmath>

namespace OverlayPreviewBorder {

QRectF rectangle(QSizeF bounds, QSizeF content)
{
    if (content.width() <= 0 || content.height() <= 0)
        return {};
    const float wb = float(bounds.width()), hb = float(bounds.height());
    const float w = float(content.width()), h = float(content.height());
    const float k = std::min(wb / w, hb / h);
    // For bounds 400×300 and content 1920×1080: k = min(0.208, 0.278) = 0.208, so the fitted size
    // is 400×225. That gives x = 0 + 2 = 2, y = round(37.5) + 2 = 40, and a size of 396×221.
    return {std::round((wb - w * k) / 2) + 2, std::round((hb - h * k) / 2) + 2, std::round(w * k) - 4, std::round(h * k) - 4};
}

ShapeLayer layer(QSizeF bounds, QSizeF content)
{
    ShapeLayer border;
    border.name = QStringLiteral("rectLayer");
    const QRectF outline = rectangle(bounds, content);
    if (!outline.isEmpty())
        border.path = QPolygonF(outline) << outline.topLeft();  // closed
    border.strokeColor = Qt::white;
    border.lineWidth = 4;
    border.roundLineCap = false;
    return border;
}

}  // namespace OverlayPreviewBorder
