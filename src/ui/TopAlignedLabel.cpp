#include "ui/TopAlignedLabel.h"

#include <cmath>
#include <limits>

TopAlignedLabel::TopAlignedLabel(QWidget* parent) : HTStyledLabel(parent) {}

void TopAlignedLabel::drawTextInRect(QPainter& painter, const QRectF& rect)
{
    if (text().isEmpty()) {
        HTStyledLabel::drawTextInRect(painter, rect);
        return;
    }
    // Measured with the text's own paragraph styles, so line spacing is not cut off.
    const double height = measureText(attributedText(), font(), {double(width()), std::numeric_limits<double>::max()})
                              .height();
    HTStyledLabel::drawTextInRect(painter, QRectF(0, 0, std::ceil(float(width())), std::ceil(float(height))));
}
