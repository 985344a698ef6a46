/*
 * Draws the label's text in a rectangle narrowed at both sides and the bottom on screens at most
 * 480 points wide, and unchanged on wider ones.
 */
#include "ui/UILabelWithMargin.h"

#include "platform/device/DeviceProfile.h"

UILabelWithMargin::UILabelWithMargin(QWidget* parent) : Label(parent) {}

QRectF UILabelWithMargin::marginRect(const QRectF& rect)
{
    if (DeviceProfile::current().mainScreenBounds().width() <= 480)
        return {rect.x() + 6, rect.y(), rect.width() - 12, rect.height() - 2};
    return rect;
}

void UILabelWithMargin::drawTextInRect(QPainter& painter, const QRectF& rect)
{
    Label::drawTextInRect(painter, marginRect(rect));
}
