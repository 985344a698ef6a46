#pragma once
#include <QRectF>
#include <QSizeF>

#include "ui/ShapeLayer.h"

/// The white outline the share screen draws around a photo or video: the picture's aspect-fit
/// frame inside the view, inset by 2 points on every side, stroked 4 points wide.
namespace OverlayPreviewBorder {

/// The outline for a picture of `content` size shown aspect-fit in `bounds`: with
/// k = min(Wb / w, Hb / h) (single precision), (round((Wb − w·k) / 2) + 2,
/// round((Hb − h·k) / 2) + 2, round(w·k) − 4, round(h·k) − 4). Empty without content.
QRectF rectangle(QSizeF bounds, QSizeF content);
/// The layer "rectLayer" with that outline: white, 4 wide, no fill.
ShapeLayer layer(QSizeF bounds, QSizeF content);

}  // namespace OverlayPreviewBorder
