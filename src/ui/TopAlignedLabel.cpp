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
    TextAttributes fontOnly;
    fontOnly.font = font();
    const double height = measureText(AttributedString(text(), fontOnly), font(),
                                      {double(width()), std::numeric_limits<double>::max()})
                              .height();
    HTStyledLabel::drawTextInRect(painter, QRectF(0, 0, std::ceil(float(width())), std::ceil(float(height))));
}
