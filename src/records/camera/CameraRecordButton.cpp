/*
 * Paints a shutter button inside the largest centred square: a white ring, then a disc or, for a
 * selected video, a rounded square, darkened while pressed. The setters only store their value and
 * repaint.
 */
#include "records/camera/CameraRecordButton.h"

#include <QPainter>

namespace {
const QColor kRecordRed(0xe5, 0x3a, 0x40);
}  // namespace

CameraRecordButton::CameraRecordButton(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void CameraRecordButton::setMode(Mode mode)
{
    mode_ = mode;
    update();
}

void CameraRecordButton::setSelected(bool selected)
{
    selected_ = selected;
    update();
}

void CameraRecordButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    const QRectF square((width() - side) / 2, (height() - side) / 2, side, side);
    painter.setPen(QPen(Qt::white, side * 0.07));
    painter.setBrush(Qt::NoBrush);
    // The ring is inset 5 % of the side and stroked at 7 %, so at 76 × 76 the pen is 5.32 wide.
    painter.drawEllipse(square.adjusted(side * 0.05, side * 0.05, -side * 0.05, -side * 0.05));
    painter.setPen(Qt::NoPen);
    QColor fill = mode_ == Mode::Photo ? QColor(Qt::white) : kRecordRed;
    if (isDown())
        fill = fill.darker(120);
    painter.setBrush(fill);
    if (mode_ == Mode::Video && selected_) {
        const double inner = side * 0.36;
        // The stop square is 36 % of the side with 6 % corners, which is 27.36 pixels at 76.
        painter.drawRoundedRect(QRectF(square.center() - QPointF(inner / 2, inner / 2), QSizeF(inner, inner)), side * 0.06, side * 0.06);
    } else {
        // The disc is inset 16 % on each side, so its diameter is 68 % of the side, or 51.68 at
        // 76.
        painter.drawEllipse(square.adjusted(side * 0.16, side * 0.16, -side * 0.16, -side * 0.16));
    }
}
