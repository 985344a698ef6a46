#pragma once
#include <QColor>
#include <QPixmap>
#include <QSizeF>
#include <QString>

/// The application's image catalogue: images by name from resources/<area>/images/ (SVG drawn
/// crisp at the asked size, or PNG), and template drawing in a tint colour. Images of the
/// catalogue are templates: one-colour shapes whose colour comes from where they are drawn.
/// Main thread only.
namespace ImageAssets {

/// The image `name` at `pointSize` (points; SVGs at their own size when empty), drawn for a
/// 2x screen; a null pixmap (logged once) when no area ships it.
QPixmap imageNamed(const QString& name, const QSizeF& pointSize = {});

/// `image`'s shape filled with `tint` (its alpha kept).
QPixmap tinted(const QPixmap& image, const QColor& tint);

}  // namespace ImageAssets
