#pragma once
#include "ui/FittingInsetLabel.h"

/// A styled label that always draws its text from its top edge, whatever its height.
/// Main thread only.
class TopAlignedLabel : public HTStyledLabel {
    Q_OBJECT
public:
    explicit TopAlignedLabel(QWidget* parent = nullptr);

protected:
    /// Draws into (0, 0, width rounded up, text height rounded up) for a label with text.
    void drawTextInRect(QPainter& painter, const QRectF& rect) override;
};
