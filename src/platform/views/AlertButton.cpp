/*
 * Draws an alert action button and sizes it for a title that may wrap. sizeHint asks for the
 * title's one-line width, and minimumSizeHint for the insets plus about one character.
 * heightForWidth lays the title out in the given width to find how tall the button must grow,
 * never below the minimum height given at construction. The height-for-width size policy set in
 * the constructor is what makes layouts ask heightForWidth.
 */
#include "platform/views/AlertButton.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr int kAlertButtonTitleFlags = Qt::AlignCenter | Qt::TextWordWrap;
// Vertical room kept around a wrapped title.
constexpr int kAlertButtonVerticalInset = 10;

}  // namespace

AlertButton::AlertButton(const QString& title, const QFont& font, const QColor& textColor, const QColor& pressedColor,
                         int minimumHeight, QWidget* parent)
    : QAbstractButton(parent), textColor_(textColor), pressedColor_(pressedColor), minimumHeight_(minimumHeight)
{
    setText(title);
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int AlertButton::singleLineWidth() const
{
    return fontMetrics().horizontalAdvance(text()) + 2 * kTitleInset;
}

QRect AlertButton::titleRectForWidth(int width) const
{
    // The room is at least 1 pixel wide even when the width is under twice the inset, and nearly
    // unbounded in height, so boundingRect reports the full wrapped height.
    const QRect room(kTitleInset, 0, std::max(1, width - 2 * kTitleInset), QWIDGETSIZE_MAX / 2);
    return fontMetrics().boundingRect(room, kAlertButtonTitleFlags, text());
}

QSize AlertButton::sizeHint() const
{
    return {singleLineWidth(), minimumHeight_};
}

QSize AlertButton::minimumSizeHint() const
{
    return {2 * kTitleInset + fontMetrics().averageCharWidth(), minimumHeight_};
}

int AlertButton::heightForWidth(int width) const
{
    // Example: a title wrapping to two 20-pixel lines needs 40 + 2 × 10 = 60, above a minimum of
    // 44; a one-line title keeps 44.
    return std::max(minimumHeight_, titleRectForWidth(width).height() + 2 * kAlertButtonVerticalInset);
}

void AlertButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (isDown())
        painter.fillRect(rect(), pressedColor_);
    if (hasFocus()) {
        // The keyboard's place: an outline in the title's colour, which contrasts with the card.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(textColor_, 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), 6, 6);
    }
    // Disabled, the title keeps its colour but at an alpha of 110 out of 255.
    painter.setPen(isEnabled() ? textColor_ : QColor(textColor_.red(), textColor_.green(), textColor_.blue(), 110));
    painter.setFont(font());
    painter.drawText(rect().adjusted(kTitleInset, 0, -kTitleInset, 0), kAlertButtonTitleFlags, text());
}

void AlertButton::keyPressEvent(QKeyEvent* event)
{
    // Enter and Return answer the alert like Space does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        // click() presses and releases at once and emits clicked, as Space does; auto-repeats are
        // skipped so a held key clicks only once.
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}
