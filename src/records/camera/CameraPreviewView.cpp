/*
 * Shows the latest camera picture letterboxed on black, or a centred, wrapped message when no
 * picture is held. Each setter stores its value and schedules a repaint, and a held picture always
 * hides the message.
 */
#include "records/camera/CameraPreviewView.h"

#include <QPainter>

#include "ui/Fonts.h"

CameraPreviewView::CameraPreviewView(QWidget* parent) : QWidget(parent)
{
    // paintEvent fills the whole rect black before anything else, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CameraPreviewView::showFrame(const QImage& frame)
{
    frame_ = frame;
    update();
}

void CameraPreviewView::setMessage(const QString& text)
{
    message_ = text;
    update();
}

void CameraPreviewView::clear()
{
    frame_ = QImage();
    update();
}

void CameraPreviewView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!frame_.isNull()) {
        // For example, a 1280 × 720 picture in a 360 × 640 view becomes 360 × 202, drawn from y =
        // 219.
        const QSize fitted = frame_.size().scaled(size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, frame_);
        return;
    }
    if (message_.isEmpty())
        return;
    painter.setPen(QColor(0xc8, 0xc8, 0xcc));
    painter.setFont(AppFonts::gothamBookFontWithSize(16));
    painter.drawText(rect().adjusted(32, 0, -32, 0), Qt::AlignCenter | Qt::TextWordWrap, message_);
}
