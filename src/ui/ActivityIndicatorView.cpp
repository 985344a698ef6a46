/*
 * Draws a loading spinner: a faint full ring with a bright quarter arc that a timer rotates while
 * animating. startAnimating() shows the widget and runs the timer, and stopAnimating() stops the
 * timer and hides it; the angle is kept between runs.
 */
#include "ui/ActivityIndicatorView.h"

#include <QPainter>

namespace {
constexpr int kStepDegrees = 30;
constexpr int kStepMs = 80;
}  // namespace

ActivityIndicatorView::ActivityIndicatorView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    timer_.setInterval(kStepMs);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // The arc moves 30 degrees every 80 ms, so one full turn takes 12 steps, or 960 ms.
        angle_ = (angle_ + kStepDegrees) % 360;
        update();
    });
    hide();
}

void ActivityIndicatorView::startAnimating()
{
    show();
    timer_.start();
}

void ActivityIndicatorView::stopAnimating()
{
    timer_.stop();
    hide();
}

void ActivityIndicatorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Taking 4 off the shorter side leaves room for the 3-pixel pen, so the ring is not clipped at
    // the edges.
    const int side = std::min(width(), height()) - 4;
    const QRectF circle((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    painter.setPen(QPen(QColor(255, 255, 255, 60), 3));
    painter.drawEllipse(circle);
    painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    // Qt measures arc angles in sixteenths of a degree, with positive angles counterclockwise, so
    // negating the angle makes the arc turn clockwise.
    painter.drawArc(circle, -angle_ * 16, 90 * 16);
}
