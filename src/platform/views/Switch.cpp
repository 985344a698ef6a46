/*
 * Draws and drives the on/off switch. A click toggles the checked state of the underlying button
 * and is passed on as valueChanged(), while setOn() changes the state with signals blocked. The
 * tint setters only store a colour and schedule a repaint. paintEvent() reads the checked state,
 * the enabled state and both colours on every paint, so nothing is cached between paints.
 */
#include "platform/views/Switch.h"

#include <QPainter>
#include <QPainterPath>

#include "platform/views/KeyboardActivation.h"

Switch::Switch(QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // The size is pinned to the 51 x 31 hint, and paintEvent() derives the knob from the height,
    // so changing the hint changes the knob too.
    setFixedSize(sizeHint());
    KeyboardActivation::installOnButton(this);
    connect(this, &QAbstractButton::clicked, this, [this](bool checked) { emit valueChanged(checked); });
}

void Switch::setOn(bool on)
{
    // The blocker silences toggled() for any listener. valueChanged() is tied only to clicked(),
    // which setChecked() does not emit.
    const QSignalBlocker blocker(this);
    setChecked(on);
    update();
}

void Switch::setOnTintColor(const QColor& color)
{
    onTint_ = color;
    update();
}

void Switch::setTintColor(const QColor& color)
{
    tint_ = color;
    update();
}

void Switch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = track.height() / 2;
    QColor off = tint_;
    off.setAlphaF(0.35);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isOn() ? onTint_ : off);
    painter.drawRoundedRect(track, radius, radius);

    const double margin = 2;
    const double knob = track.height() - 2 * margin;
    // With 51 x 31 the track is 50 x 30 from (0.5, 0.5), so the knob is 26; it sits at x 22.5 when
    // on and 2.5 when off.
    const double x = isOn() ? track.right() - margin - knob : track.left() + margin;
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawEllipse(QRectF(x, track.top() + margin + 1, knob, knob));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + margin, knob, knob));
    if (!isEnabled()) {
        painter.setBrush(QColor(255, 255, 255, 120));
        painter.drawRoundedRect(track, radius, radius);
    }
}
