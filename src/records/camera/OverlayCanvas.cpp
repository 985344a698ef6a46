/*
 * Draws overlay steps given in bottom-left coordinates with a top-left painter, and records each
 * step as a value when a list is given. Text is measured against the device either way, so a
 * canvas that only records still yields layout sizes.
 */
#include "records/camera/OverlayCanvas.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

namespace {
// 72 dots per inch in dots per metre: one point is one pixel.
constexpr int kOverlayDotsPerMeter = 2835;
}  // namespace

OverlayCanvas::OverlayCanvas(const QPaintDevice* device, QSizeF size, QPainter* painter, OverlayDrawList* record)
    : device_(device), size_(size), painter_(painter), record_(record)
{
}

void OverlayCanvas::fill(const QRectF& rect, const QColor& color)
{
    if (record_)
        record_->push_back({OverlayDrawItem::Kind::Fill, rect, color, {}, {}, {}, OverlayTextAlignment::Left});
    if (painter_) {
        // This flips y: on a 1280-high target, a 100-high rect at y = 0 lands at y = 1180.
        const QRectF flipped(rect.x(), size_.height() - rect.y() - rect.height(), rect.width(), rect.height());
        painter_->fillRect(flipped, color);
    }
}

QSizeF OverlayCanvas::drawText(const QString& text, const QFont& font, const QColor& color, QPointF position,
                               OverlayTextAlignment alignment)
{
    const QFontMetricsF metrics(font, device_);
    const double width = metrics.horizontalAdvance(text);
    // The ink height comes from the tight bounds, so a line of digits reports less than the font's
    // full line height.
    const double inkHeight = metrics.tightBoundingRect(text).height();
    if (record_)
        record_->push_back({OverlayDrawItem::Kind::Text, {}, color, text, font, position, alignment});
    if (painter_) {
        double x = position.x();
        if (alignment == OverlayTextAlignment::Center)
            x -= width / 2;
        else if (alignment == OverlayTextAlignment::Right)
            x -= width;
        painter_->setFont(font);
        painter_->setPen(color);
        // Only the anchor's x shifts with the alignment; y is the baseline, flipped the same way
        // as the fills.
        painter_->drawText(QPointF(x, size_.height() - position.y()), text);
    }
    return {width, inkHeight};
}

void OverlayCanvas::useOverlayResolution(QImage& image)
{
    image.setDotsPerMeterX(kOverlayDotsPerMeter);
    image.setDotsPerMeterY(kOverlayDotsPerMeter);
}
