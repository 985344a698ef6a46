/*
 * Paints one horizontal progress line from a ProgressViewModel, optionally ending in a circle or a
 * one-point line marker; setupWithModel stores the model and repaints, and the rect helpers derive
 * every shape from the current size. The view ignores the mouse, so clicks pass to what lies
 * beneath it.
 */
#include "dosimeter/ProgressView.h"

#include <QPainter>

#include <algorithm>

ProgressView::ProgressView(QWidget* parent) : View(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ProgressView::setupWithModel(const ProgressViewModel& model)
{
    model_ = model;
    update();
}

QRectF ProgressView::barRect() const
{
    // The line is a quarter of the height, at least 2 points, and centred: height 16 gives 4
    // points at y 6.
    const double lineHeight = std::max(2.0, height() / 4.0);
    return QRectF(0, (height() - lineHeight) / 2, width(), lineHeight);
}

QRectF ProgressView::indicatorRect() const
{
    const double viewHeight = height();
    // Markers end indicatorRightSpacing points before the right edge; for the line marker the
    // 1-point mark plus the kSpacingWidth gap to its right together end there.
    const double trailing = width() - double(model_.indicatorRightSpacing);
    switch (model_.type) {
    case ProgressViewModel::CircleMarker: {
        const double side = viewHeight / 2;
        return QRectF(trailing - side, (viewHeight - side) / 2, side, side);
    }
    case ProgressViewModel::LineMarker:
        return QRectF(trailing - kSpacingWidth - 1, 0, 1, viewHeight);
    default:
        return {};
    }
}

QRectF ProgressView::spacingRect() const
{
    if (model_.type != ProgressViewModel::LineMarker)
        return {};
    const QRectF marker = indicatorRect();
    return QRectF(marker.right(), 0, kSpacingWidth, height());
}

void ProgressView::paintEvent(QPaintEvent*)
{
    if (width() <= 0 || height() <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QColor progress = model_.progressColor.resolved();
    const QRectF bar = barRect();
    painter.setBrush(progress);
    painter.drawRoundedRect(bar, bar.height() / 2, bar.height() / 2);
    switch (model_.type) {
    case ProgressViewModel::CircleMarker:
        painter.drawEllipse(indicatorRect());
        break;
    case ProgressViewModel::LineMarker:
        // A model without a spacing colour gets a black gap.
        painter.fillRect(spacingRect(), model_.spacingColor.isNull() ? QColor(Qt::black) : model_.spacingColor.resolved());
        painter.fillRect(indicatorRect(), progress);
        break;
    default:
        break;
    }
}
