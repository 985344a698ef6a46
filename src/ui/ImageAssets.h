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
/// 2x screen; a null pixmap (logged once) when no area ships it. Drawn images are kept in the
/// pixmap cache, so asking again for the same name and size reads no file.
QPixmap imageNamed(const QString& name, const QSizeF& pointSize = {});

/// How many images have been read from their files and drawn since the start.
int drawnImageCount();

/// `image`'s shape filled with `tint` (its alpha kept); kept in the pixmap cache per image and tint.
QPixmap tinted(const QPixmap& image, const QColor& tint);

}  // namespace ImageAssets
