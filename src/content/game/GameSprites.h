#pragma once
#include <QImage>
#include <QString>

/// The mini game's pictures, drawn by the game itself with QPainter and kept once drawn:
/// "backGame", "floor", "pipe_top", "pipe_bottom", "bird_1" to "bird_3" (wing up, level, down),
/// "medal_platinum", "medal_gold", "medal_silver", "medal_bronze". Sizes are in scene points
/// (one image pixel per point). An unknown name gives a null image.
/// Main thread only.
namespace GameSprites {
QImage image(const QString& name);
}
