#pragma once
#include "ui/Label.h"

/// A label that keeps 6 points from each side (and 2 from the bottom) on phone-width screens
/// (main screen at most 480 points wide). Main thread only.
class UILabelWithMargin : public Label {
    Q_OBJECT
public:
    explicit UILabelWithMargin(QWidget* parent = nullptr);

    /// The rectangle the text is drawn in for `rect` on the current device.
    static QRectF marginRect(const QRectF& rect);

protected:
    void drawTextInRect(QPainter& painter, const QRectF& rect) override;
};
