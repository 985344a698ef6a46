#pragma once
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

class QImage;
class QPaintDevice;
class QPainter;

/// How a text line sits on its anchor point: its baseline origin at the point (Left), centred
/// on the point's x (Center), or ending at the point's x (Right).
enum class OverlayTextAlignment { Left = 0, Center = 1, Right = 2 };

/// One drawing step of an overlay, kept as a value so tests can read what was painted.
/// Coordinates are the overlay's own: origin at the bottom-left corner of the target, x to the
/// right, y upward, in the target's units (pixels; fonts sized so that 1 point = 1 pixel).
struct OverlayDrawItem {
    enum class Kind { Fill, Text };
    Kind kind = Kind::Fill;
    QRectF rect;      ///< Fill: x, y (bottom edge), width, height
    QColor color;     ///< fill or text colour, with its alpha
    QString text;     ///< Text: the line
    QFont font;       ///< Text: family, weight, size in points
    QPointF position; ///< Text: the anchor point (baseline)
    OverlayTextAlignment alignment = OverlayTextAlignment::Left;
};
using OverlayDrawList = std::vector<OverlayDrawItem>;

/// The target of one overlay paint: a paint device that fonts are measured against, an optional
/// painter that draws, and an optional list that records each step. Turns the overlay's
/// bottom-left coordinates into the painter's top-left ones. Lives for one paint; the thread
/// that paints owns it.
class OverlayCanvas {
public:
    /// `device` measures text (its logical DPI makes points into pixels); `painter` (may be null)
    /// draws on a target of `size`; `record` (may be null) collects the steps.
    OverlayCanvas(const QPaintDevice* device, QSizeF size, QPainter* painter, OverlayDrawList* record);

    QSizeF size() const { return size_; }
    const QPaintDevice* device() const { return device_; }

    /// Fills `rect` (overlay coordinates) with `color`, blended over what is there.
    void fill(const QRectF& rect, const QColor& color);
    /// Draws one line; answers its typographic width and the height of its ink.
    QSizeF drawText(const QString& text, const QFont& font, const QColor& color, QPointF position,
                    OverlayTextAlignment alignment);

    /// Gives `image` the resolution overlays are laid out in: 72 dots per inch, so a font of
    /// size s points is s pixels high.
    static void useOverlayResolution(QImage& image);

private:
    const QPaintDevice* device_;
    QSizeF size_;
    QPainter* painter_;
    OverlayDrawList* record_;
};
