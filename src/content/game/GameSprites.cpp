/*
 * Draws the mini game's images in code with QPainter onto transparent canvases and caches each
 * result by name. GameSprites::image looks the name up in a function-static hash. On a miss it
 * asks drawGameSprite, which maps the name to one drawing function or to a null image. The result
 * is stored either way, so each name is drawn at most once. Nothing here is locked, so the cache
 * is shared state for one thread.
 */
#include "content/game/GameSprites.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <cmath>

namespace {

// Every sprite starts from this fully transparent canvas, so any area left unpainted stays
// see-through when the sprite is drawn over the scene.
QImage gameSpriteCanvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage drawGameBackground()
{
    QImage image = gameSpriteCanvas(288, 512);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 512);
    sky.setColorAt(0, QColor(0x4E, 0xC0, 0xCA));
    sky.setColorAt(1, QColor(0xB8, 0xE9, 0xEE));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 210));
    // Four overlapping ellipses, each 92 by 48 around its centre, form the band of clouds behind
    // the hills.
    for (const QPointF& cloud : {QPointF(40, 330), QPointF(120, 345), QPointF(200, 325), QPointF(270, 340)})
        p.drawEllipse(cloud, 46, 24);
    p.setBrush(QColor(0x8F, 0xD9, 0x8E));
    // The hill outline starts at the bottom-left corner and rises to y 420. It swells over two
    // cubic humps that meet at x 150, then closes along the bottom edge.
    QPainterPath hills(QPointF(0, 512));
    hills.lineTo(0, 420);
    hills.cubicTo(60, 380, 100, 380, 150, 415);
    hills.cubicTo(200, 385, 250, 385, 288, 420);
    hills.lineTo(288, 512);
    p.drawPath(hills);
    p.setBrush(QColor(0x5B, 0xA9, 0x6B));
    // There is one bush every 36 points, and its top depends on x*7 % 30. For example, x 8 gives
    // 56 % 30 = 26, so its top is at 414; x 44 gives 308 % 30 = 8, so its top is at 432.
    for (int x = 8; x < 288; x += 36)
        p.drawRoundedRect(QRectF(x, 440 - (x * 7 % 30), 22, 80), 4, 4);
    return image;
}

QImage drawGameFloor()
{
    QImage image = gameSpriteCanvas(336, 112);
    QPainter p(&image);
    p.fillRect(0, 0, 336, 112, QColor(0xDE, 0xD8, 0x95));
    p.fillRect(0, 0, 336, 4, QColor(0x54, 0x38, 0x47));
    p.fillRect(0, 4, 336, 18, QColor(0x9C, 0xE6, 0x59));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x73, 0xBF, 0x2E));
    // Stripes start at x -8, so the first slanted stripe already covers the left edge. Each stripe
    // is a parallelogram across the grass band (y 4 to 22). Because its lower edge is only 12 wide
    // and the step is 24, light and dark slants alternate.
    for (int x = -8; x < 336; x += 24) {
        QPainterPath stripe;
        stripe.moveTo(x, 22);
        stripe.lineTo(x + 12, 4);
        stripe.lineTo(x + 24, 4);
        stripe.lineTo(x + 12, 22);
        p.drawPath(stripe);
    }
    p.fillRect(0, 22, 336, 4, QColor(0x55, 0x80, 0x22));
    return image;
}

QImage drawGamePipe(bool top)
{
    // Pipes are 1000 points tall, about twice the height of the 512-point background.
    constexpr int kWidth = 52, kHeight = 1000, kCap = 26;
    QImage image = gameSpriteCanvas(kWidth, kHeight);
    QPainter p(&image);
    QLinearGradient body(0, 0, kWidth, 0);
    body.setColorAt(0, QColor(0x55, 0x8B, 0x2F));
    body.setColorAt(0.35, QColor(0x9C, 0xE6, 0x59));
    body.setColorAt(1, QColor(0x4A, 0x7A, 0x27));
    p.setPen(QPen(QColor(0x54, 0x38, 0x47), 2));
    p.setBrush(body);
    // The open end faces the gap: the bottom of a top pipe, the top of a bottom pipe (the image
    // is drawn y-down).
    const QRectF cap = top ? QRectF(1, kHeight - kCap - 1, kWidth - 2, kCap) : QRectF(1, 1, kWidth - 2, kCap);
    // For a top pipe, the cap spans y 973 to 999 and the shaft y 0 to 974, so the two overlap by
    // one point. The shaft is 44 wide (inset 4) against the cap's 50 (inset 1), which gives the
    // lip.
    const QRectF shaft = top ? QRectF(4, 0, kWidth - 8, kHeight - kCap) : QRectF(4, kCap, kWidth - 8, kHeight - kCap);
    // The shaft is drawn first so that the cap's outline is painted over the shaft's end.
    p.drawRect(shaft);
    p.drawRect(cap);
    return image;
}

QImage drawGameBird(int frame)
{
    QImage image = gameSpriteCanvas(34, 24);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor outline(0x54, 0x38, 0x47);
    p.setPen(QPen(outline, 1.5));
    p.setBrush(QColor(0xF8, 0xC8, 0x2F));
    p.drawEllipse(QRectF(2, 2, 28, 20));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(18, 4, 10, 10));
    p.setBrush(outline);
    p.drawEllipse(QRectF(23, 7, 3.5, 4));
    p.setBrush(QColor(0xF4, 0x6A, 0x2E));
    p.drawRoundedRect(QRectF(22, 13, 12, 6), 3, 3);
    // The wing: up, level, down.
    const double wingY[] = {5, 10, 14};
    p.setBrush(QColor(0xFA, 0xEB, 0xA6));
    // frame must be 0 to 2 to index wingY. drawGameSprite only ever passes the bird number minus
    // one.
    p.drawEllipse(QRectF(3, wingY[frame], 13, 8));
    return image;
}

QImage drawGameMedal(const QColor& metal)
{
    QImage image = gameSpriteCanvas(44, 44);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient shine(QPointF(16, 14), 26);
    shine.setColorAt(0, metal.lighter(150));
    shine.setColorAt(1, metal.darker(115));
    p.setPen(QPen(metal.darker(160), 2));
    p.setBrush(shine);
    p.drawEllipse(QRectF(2, 2, 40, 40));
    p.setPen(QPen(metal.lighter(170), 2));
    p.setBrush(Qt::NoBrush);
    QPainterPath star;
    // The ten vertices alternate between an outer radius of 13 (even i) and an inner radius of 6
    // (odd i), 36 degrees apart, starting straight up. Vertex i 0 lands at (22, 9) and i 1 at
    // about (25.5, 17.1).
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 ? 6 : 13;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF point(22 + radius * std::cos(angle), 22 + radius * std::sin(angle));
        // The first point opens the path and the rest join it; closeSubpath then draws the last
        // edge back to the top point.
        i ? star.lineTo(point) : star.moveTo(point);
    }
    star.closeSubpath();
    p.drawPath(star);
    return image;
}

QImage drawGameSprite(const QString& name)
{
    if (name == QLatin1String("backGame"))
        return drawGameBackground();
    if (name == QLatin1String("floor"))
        return drawGameFloor();
    if (name == QLatin1String("pipe_top"))
        return drawGamePipe(true);
    if (name == QLatin1String("pipe_bottom"))
        return drawGamePipe(false);
    // The frame number follows the prefix: "bird_2" gives 2 and wing frame 1 (level). Anything
    // outside 1 to 3, including text that toInt reads as 0, gives a null image.
    if (name.startsWith(QLatin1String("bird_"))) {
        const int frame = name.mid(5).toInt();
        return frame >= 1 && frame <= 3 ? drawGameBird(frame - 1) : QImage();
    }
    // This table is built on each call that gets this far, which happens only for names that none
    // of the checks above matched.
    const QHash<QString, QColor> medals = {{QStringLiteral("medal_platinum"), QColor(0xE5, 0xE4, 0xE2)},
                                           {QStringLiteral("medal_gold"), QColor(0xE8, 0xB9, 0x2E)},
                                           {QStringLiteral("medal_silver"), QColor(0xB8, 0xBC, 0xC2)},
                                           {QStringLiteral("medal_bronze"), QColor(0xC4, 0x7A, 0x3C)}};
    if (medals.contains(name))
        return drawGameMedal(medals.value(name));
    return {};
}

}  // namespace

QImage GameSprites::image(const QString& name)
{
    // This static is created on the first call and kept for the rest of the program. Null images
    // for unknown names are stored as well, so a repeated bad name skips the drawing.
    static QHash<QString, QImage> drawn;
    auto it = drawn.find(name);
    if (it == drawn.end())
        it = drawn.insert(name, drawGameSprite(name));
    // QImage shares its data implicitly, so returning it by value hands out the cached pixels
    // without a deep copy.
    return *it;
}
