/*
 * Maps a value to a vertical position and back, keeps a thumb rectangle in step with the value and
 * the widget size, and paints a two-colour track split at the thumb, with a three-ring thumb.
 * Mouse presses and moves go through touchStep, and keys go through keyStep. Both call setValue,
 * which clamps the value and recomputes the thumb rectangle, and then they emit valueChanged. The
 * thumb offset is fixed at half the thumb height the first time it is read, so a later
 * setThumbSize does not move where the thumb stops.
 */
#include "ui/VerticalSlider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/views/KeyboardActivation.h"
#include "ui/RefreshColorScheme.h"

VerticalSlider::VerticalSlider(QWidget* parent) : QWidget(parent)
{
    // Tab and the focus ring; Space and Enter have nothing to do on a slider, the arrows move it.
    KeyboardActivation::install(this, [] {});
    // Gives the thumb rectangle a place for the default value before the first resize.
    updateThumb();
}

void VerticalSlider::setValue(double value)
{
    value_ = value;
    // Clamps to the maximum first and then to the minimum, so when minValue exceeds maxValue the
    // result is minValue.
    if (value_ > maxValue_)
        value_ = maxValue_;
    if (value_ < minValue_)
        value_ = minValue_;
    updateThumb();
}

double VerticalSlider::thumbOffset()
{
    if (!thumbOffset_)
        thumbOffset_ = thumbSize_.height() / 2;
    return *thumbOffset_;
}

double VerticalSlider::positionForValue(double value)
{
    const double h = height();
    const double off = thumbOffset();
    // Worked example: height 132, offset 16 and max 1 give 116 for value 0, 66 for 0.5 and 16 for
    // 1.
    return h - off - (h - 2 * off) * value / maxValue_;
}

std::optional<double> VerticalSlider::valueForPosition(double y)
{
    const double h = height();
    const double off = thumbOffset();
    const double travel = h - 2 * off;
    // A track with no length (a control no taller than the thumb) has no value for a position.
    if (travel <= 0)
        return std::nullopt;
    // With the same numbers, y 66 gives (132 - 16 - 66) x 1 / 100 = 0.5. The result is not clamped
    // here; setValue does that.
    return (h - off - y) * maxValue_ / travel;
}

void VerticalSlider::updateThumb()
{
    const double centre = positionForValue(value_);
    // Centred horizontally on the widget and vertically on the value's position.
    thumbRect_ = QRectF(width() / 2.0 - thumbSize_.width() / 2, centre - thumbSize_.height() / 2,
                        thumbSize_.width(), thumbSize_.height());
}

void VerticalSlider::touchStep(double y)
{
    const std::optional<double> v = valueForPosition(y);
    if (v && *v != minValue_ && *v != maxValue_) {
        setValue(*v);
        update();
    }
    // Fires even when no value could be read from the position, as on a track with no length.
    emit valueChanged();
}

void VerticalSlider::keyStep(double value)
{
    setValue(value);
    update();
    emit valueChanged();
}

void VerticalSlider::keyPressEvent(QKeyEvent* event)
{
    // Any modifier other than the keypad one passes the key on, so Shift+Up or Ctrl+Up does not
    // move the slider.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
        keyStep(value_ + step_);
        break;
    case Qt::Key_Down:
        keyStep(value_ - step_);
        break;
    case Qt::Key_PageUp:
        // With the default step of 0.1, a page key moves the value by 5 x 0.1 = 0.5.
        keyStep(value_ + kStepsPerPage * step_);
        break;
    case Qt::Key_PageDown:
        keyStep(value_ - kStepsPerPage * step_);
        break;
    case Qt::Key_Home:
        keyStep(minValue_);
        break;
    case Qt::Key_End:
        keyStep(maxValue_);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void VerticalSlider::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The thumb rectangle depends on both width and height, so it is recomputed after every
    // resize.
    updateThumb();
}

void VerticalSlider::mousePressEvent(QMouseEvent* event)
{
    // Only the vertical position counts, so a press anywhere on the widget jumps the thumb there.
    touchStep(event->position().y());
}

void VerticalSlider::mouseMoveEvent(QMouseEvent* event)
{
    touchStep(event->position().y());
}

void VerticalSlider::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor background = RefreshColorScheme::backgroundColor(this).resolved();
    // Falls back to white when the scheme gives no valid background colour.
    painter.fillRect(event->rect(), background.isValid() ? background : QColor(Qt::white));
    const double x = width() / 2.0 - trackWidth_ / 2;
    const double y = positionForValue(value_);
    painter.setPen(Qt::NoPen);
    painter.setBrush(maxColor_.resolved());
    // From the top down to the thumb centre in maxColor, then from there to the bottom in
    // minColor.
    painter.drawRoundedRect(QRectF(x, 0, trackWidth_, y), 6, 6);
    painter.setBrush(minColor_.resolved());
    painter.drawRoundedRect(QRectF(x, y, trackWidth_, height() - y), 6, 6);

    // The thumb: three nested rounded rectangles; a missing catalogue colour keeps the previous fill.
    const struct {
        QRectF rect;
        double radius;
        const char* colour;
    } rings[] = {
        {thumbRect_, thumbCorner_ + 6, "BackgroundColor_Highlighted"},
        {thumbRect_.adjusted(3, 3, -3, -3), thumbCorner_, "minorTextColor"},
        {thumbRect_.adjusted(7, 7, -7, -7), thumbCorner_ + 8, "BackgroundColor_Highlighted"},
    };
    for (const auto& ring : rings) {
        const QColor fill = PaletteColor::named(QString::fromLatin1(ring.colour)).resolved();
        if (fill.isValid())
            painter.setBrush(fill);
        // Each radius is capped at half its ring's height: with a 32-point thumb and corner 10,
        // the inner ring (18 tall, radius 18) is drawn with radius 9.
        painter.drawRoundedRect(ring.rect, std::min(ring.radius, ring.rect.height() / 2),
                                std::min(ring.radius, ring.rect.height() / 2));
    }
}
