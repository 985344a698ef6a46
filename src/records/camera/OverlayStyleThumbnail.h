#pragma once
#include <QImage>

class snmDataDrawer;

/// The style chooser's thumbnail of an overlay style: the style painted with sample readings
/// over a plain stand-in picture, scaled down to a square. Main thread.
namespace OverlayStyleThumbnail {
QImage make(const snmDataDrawer& style);
}
