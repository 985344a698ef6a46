/*
 * Paints a ScaleDrawing: each line with its own antialiasing, colour and width, then each label in
 * the font and colour of its horizontal or vertical attributes, all inside save and restore so the
 * caller's painter state comes back unchanged.
 */
#include "engine/spectrum/UIScaleView.h"

#include <QFontMetricsF>
#include <QPainter>

void UIScaleView::paintScale(QPainter& painter, const ScaleDrawing& drawing, const ScaleTextAttributes& horizontal,
                             const ScaleTextAttributes& vertical)
{
    painter.save();
    for (const ScaleLine& line : drawing.lines) {
        painter.setRenderHint(QPainter::Antialiasing, line.antialiased);
        painter.setPen(QPen(line.color, line.width, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(line.line);
    }
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const ScaleLabel& label : drawing.labels) {
        const ScaleTextAttributes& attributes
            = label.attributes == ScaleLabel::Attributes::Horizontal ? horizontal : vertical;
        painter.setFont(attributes.font);
        painter.setPen(attributes.color);
        // The text is drawn at a baseline inside the label's box: with box top 10, ascent 12 and
        // offset 2, the baseline is at 20.
        const double baseline = label.rect.top() + QFontMetricsF(attributes.font).ascent() - attributes.baselineOffset;
        painter.drawText(QPointF(label.rect.left(), baseline), label.text);
    }
    painter.restore();
}
