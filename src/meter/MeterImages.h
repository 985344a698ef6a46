#pragma once
#include <QPixmap>
#include <QSize>
#include <QString>

/// The main screen's pictures, shipped as SVG files under resources/meter/ and drawn at the
/// size asked for (points, at the screen's pixel ratio). A name with a ".png" suffix is looked
/// up without it. A missing picture answers a null pixmap and logs the name once.
/// Main thread only.
namespace MeterImages {
QPixmap named(const QString& name, QSize size);
}
