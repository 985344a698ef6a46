/*
 * Draws a card button. paintEvent() fills and strokes a rounded or plain outline from the
 * background and border tokens. layOutContent() rebuilds the caption and places the icon and label
 * from the current size. Every content or state setter calls layOutContent(), and so does
 * resizeEvent(), so the geometry always follows the latest width. Clicks and keyboard activation
 * both end in tapped().
 */
#include "ui/RoundRectBorderButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "platform/device/DeviceProfile.h"
#include "platform/views/KeyboardActivation.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

RoundRectBorderButton::RoundRectBorderButton(QWidget* parent)
    : QWidget(parent), iconView_(new ImageView(this)), textLabel_(new Label(this))
{
    // The label and icon let mouse events through to the card, so its mouseReleaseEvent() sees
    // clicks over them too.
    textLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    iconView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setCursor(Qt::PointingHandCursor);
    KeyboardActivation::install(this, [this] { emit tapped(); });
    // Applies the inactive colours before the first paint.
    setIsActive(false);
}

void RoundRectBorderButton::setActiveImage(const QPixmap& image)
{
    activeImage_ = image;
    layOutContent();
}

void RoundRectBorderButton::setInactiveImage(const QPixmap& image)
{
    inactiveImage_ = image;
    layOutContent();
}

void RoundRectBorderButton::setText(const QString& text)
{
    text_ = text;
    layOutContent();
}

void RoundRectBorderButton::setIsActive(bool active)
{
    background_ = active ? PaletteColor(QColor(225, 61, 75)) : PaletteColor(QColor(Qt::transparent));
    textLabel_->setTextColor(active ? QColor(Qt::white) : QColor(211, 211, 220));
    borderColor_ = active ? PaletteColor(QColor(Qt::transparent)) : PaletteColor(QColor(44, 44, 52));
    active_ = active;
    layOutContent();
}

void RoundRectBorderButton::layOutContent()
{
    // An empty text leaves the label's previous attributed text in place.
    if (!text_.isEmpty()) {
        TextAttributes attributes;
        attributes.lineSpacing = 1;
        textLabel_->setAttributedText(AttributedString(text_.toUpper(), attributes));
    }
    textLabel_->setNumberOfLines(3);
    textLabel_->setTextAlignment(Qt::AlignHCenter);
    // A main screen 320 points wide gets the smaller 8-point caption.
    const bool narrowScreen = DeviceProfile::current().mainScreenBounds().width() == 320;
    textLabel_->setFont(AppFonts::helveticaFontWithSize(narrowScreen ? 8 : 10));
    textLabel_->setAdjustsFontSizeToFitWidth(true);
    // The caption may shrink to half its size to fit the width.
    textLabel_->setMinimumScaleFactor(0.5);
    iconView_->setImage(active_ ? activeImage_ : inactiveImage_);

    // Example: a 100×120 card gets a 40×40 icon at (30, 10) and a label at (5, 50) sized 90×68.
    const double iconSide = 0.4 * width();
    iconView_->setGeometry(QRectF((width() - iconSide) / 2, 10, iconSide, iconSide).toRect());
    const double labelTop = 10 + iconSide;
    textLabel_->setGeometry(QRectF(5, labelTop, width() - 10, height() - 2 - labelTop).toRect());
    update();
}

void RoundRectBorderButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOutContent();
}

void RoundRectBorderButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    const QColor fill = background_.resolved();
    // Without a border token the stroke uses the background colour.
    const QColor stroke = (borderColor_.isNull() ? background_ : borderColor_).resolved();
    QPainterPath outline;
    const double radius = cornerRadius();
    if (round_)
        outline.addRoundedRect(bounds, radius, radius);
    else
        outline.addRect(bounds);
    painter.fillPath(outline, fill);
    if (borderWidth_ > 0) {
        // A rounded border is stroked along the mask's edge (half of it is masked away); a plain
        // one lies inside the bounds.
        painter.setClipPath(outline);
        // Example: borderWidth 2 on a plain card uses a 4-wide pen, of which 2 falls inside the
        // clip; a rounded card keeps the 2-wide pen and shows 1.
        painter.setPen(QPen(stroke, round_ ? borderWidth_ : borderWidth_ * 2));
        painter.drawPath(outline);
    }
}

void RoundRectBorderButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Emits only when the release lands inside the card, so moving off the card before releasing
    // cancels the tap.
    if (rect().contains(event->position().toPoint()))
        emit tapped();
}
