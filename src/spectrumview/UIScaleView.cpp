/*
 * Caches a scale drawing as an image and paints it from that image. paintScale checks the
 * requested drawing, text attributes, size and pixel ratio against the ones it last rendered. It
 * re-renders through renderScale only when one of them differs, then blits the image.
 */
#include "spectrumview/UIScaleView.h"

#include <QFontMetricsF>
#include <QPainter>

void UIScaleView::paintScale(QPainter& painter, const ScaleDrawing& drawing, const ScaleTextAttributes& horizontal,
                             const ScaleTextAttributes& vertical)
{
    const double ratio = devicePixelRatioF();
    // Image size in device pixels: a 300 x 200 view at ratio 2 gives a 600 x 400 image.
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (rendered_.size() != pixels || rendered_.devicePixelRatio() != ratio || drawing != renderedDrawing_
        || horizontal != renderedHorizontal_ || vertical != renderedVertical_) {
        rendered_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        rendered_.setDevicePixelRatio(ratio);
        renderScale(drawing, horizontal, vertical);
        renderedDrawing_ = drawing;
        renderedHorizontal_ = horizontal;
        renderedVertical_ = vertical;
    }
    painter.drawImage(QPointF(0, 0), rendered_);
}

void UIScaleView::renderScale(const ScaleDrawing& drawing, const ScaleTextAttributes& horizontal,
                              const ScaleTextAttributes& vertical)
{
    if (rendered_.isNull())
        return;  // no area to draw on
    // A new QImage holds undefined pixels, so it is cleared before drawing.
    rendered_.fill(Qt::transparent);
    QPainter painter(&rendered_);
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
        // The label's box top plus the font's ascent puts the baseline where the text sits inside
        // the box, and the offset raises it. For example, top 10, ascent 12 and offset 2 give a
        // baseline at 20.
        const double baseline = label.rect.top() + QFontMetricsF(attributes.font).ascent() - attributes.baselineOffset;
        painter.drawText(QPointF(label.rect.left(), baseline), label.text);
    }
}
