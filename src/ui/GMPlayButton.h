#pragma once
#include "ui/Button.h"

/// A play/stop button drawn by hand: an outlined circle with a filled circle 5 points inside it
/// when not selected, an outlined rounded square (2 points in, radius 8) with a filled one 5
/// points inside it when selected. Main thread only.
class GMPlayButton : public Button {
    Q_OBJECT
public:
    using Button::Button;
    PaletteColor strokeColour() const { return stroke_; }
    void setStrokeColour(const PaletteColor& colour);
    PaletteColor fillColour() const { return fill_; }
    void setFillColour(const PaletteColor& colour);

    /// The two shapes for `rect`: the outline (stroked 1 point wide), then the filled inner shape.
    QPainterPath outlinePath(const QRectF& rect) const;
    QPainterPath fillPath(const QRectF& rect) const;

protected:
    void paintBackground(QPainter& painter) override;

private:
    PaletteColor stroke_;
    PaletteColor fill_;
};
