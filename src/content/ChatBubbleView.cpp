#include "content/ChatBubbleView.h"

#include <QPainter>

ChatBubbleView::ChatBubbleView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void ChatBubbleView::setIncomeMessage(bool income)
{
    incomeMessage_ = income;
    update();
}

void ChatBubbleView::setBubbleColor(const QColor& color)
{
    bubbleColor_ = color;
    update();
}

QPainterPath ChatBubbleView::bubblePath(const QSizeF& size, bool incomeMessage)
{
    const double w = size.width(), h = size.height(), r = kCornerRadius;
    // arcTo() takes the circle's box, the start angle and the sweep in degrees, counter-clockwise
    // with y pointing down the screen.
    auto box = [r](double cx, double cy) { return QRectF(cx - r, cy - r, 2 * r, 2 * r); };
    QPainterPath path(QPointF(2 * r, 0));
    path.lineTo(w - 2 * r, 0);
    path.arcTo(box(w - 2 * r, r), 90, -90);  // to (w - 15, 15)
    path.lineTo(w - r, h - r);
    if (incomeMessage)
        path.arcTo(box(w - 2 * r, h - r), 0, -90);  // rounded corner to (w - 30, h)
    else
        path.arcTo(box(w, h - r), 180, 90);  // the tail, out to the corner (w, h)
    path.lineTo(2 * r, h);
    if (incomeMessage) {
        path.lineTo(0, h);
        path.arcTo(box(0, h - r), 270, 90);  // the tail, up to (15, h - 15)
    } else {
        path.arcTo(box(2 * r, h - r), 270, -90);  // rounded corner to (15, h - 15)
    }
    path.lineTo(r, r);
    path.arcTo(box(2 * r, r), 180, -90);  // back to (30, 0)
    path.closeSubpath();
    return path;
}

void ChatBubbleView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(bubbleColor());
    painter.drawPath(bubblePath(size(), incomeMessage_));
}
