#include "ui/ImageAssets.h"

#include <QDir>
#include <QLoggingCategory>
#include <QPainter>
#include <QPixmapCache>
#include <QSet>
#include <QSvgRenderer>

Q_LOGGING_CATEGORY(lcImageAssets, "sonarium.ui.images")

namespace {

constexpr double kScreenScale = 2.0;

int imageAssetsDrawnCount = 0;

// ":/<area>/images/<name>.<suffix>" of the first area that has it.
QString resourcePath(const QString& name)
{
    const QStringList areas = QDir(QStringLiteral(":/")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& area : areas)
        for (const char* suffix : {"svg", "png"}) {
            const QString path = QStringLiteral(":/%1/images/%2.%3").arg(area, name, QLatin1String(suffix));
            if (QFile::exists(path))
                return path;
        }
    return {};
}

// The image read from its file and drawn at `pointSize` for the screen scale.
QPixmap drawImageFromFile(const QString& name, const QSizeF& pointSize)
{
    const QString path = resourcePath(name);
    if (path.isEmpty()) {
        static QSet<QString> reported;
        if (!reported.contains(name)) {
            reported.insert(name);
            qCWarning(lcImageAssets) << "No image named" << name;
        }
        return {};
    }
    ++imageAssetsDrawnCount;
    if (!path.endsWith(QLatin1String(".svg"))) {
        QPixmap pixmap(path);
        return pointSize.isEmpty() ? pixmap
                                   : pixmap.scaled((pointSize * kScreenScale).toSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QSvgRenderer renderer(path);
    const QSizeF size = pointSize.isEmpty() ? QSizeF(renderer.defaultSize()) : pointSize;
    QPixmap pixmap((size * kScreenScale).toSize());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(kScreenScale);
    return pixmap;
}

}  // namespace

namespace ImageAssets {

QPixmap imageNamed(const QString& name, const QSizeF& pointSize)
{
    // Screens ask for their images on every refresh; parsing and drawing an SVG each time
    // costs far more than a look-up.
    const QString key = QStringLiteral("ImageAssets/%1/%2x%3@%4")
                            .arg(name)
                            .arg(pointSize.width())
                            .arg(pointSize.height())
                            .arg(kScreenScale);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    QPixmap drawn = drawImageFromFile(name, pointSize);
    if (!drawn.isNull())
        QPixmapCache::insert(key, drawn);
    return drawn;
}

int drawnImageCount()
{
    return imageAssetsDrawnCount;
}

QPixmap tinted(const QPixmap& image, const QColor& tint)
{
    if (image.isNull())
        return image;
    // Keyed by the source pixmap's data: the same cached image in the same tint is filled once.
    const QString key = QStringLiteral("ImageAssets/tint/%1/%2").arg(image.cacheKey()).arg(tint.rgba());
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    QPixmap result(image.size());
    result.setDevicePixelRatio(image.devicePixelRatio());
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.drawPixmap(0, 0, image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(result.rect(), tint);
    painter.end();
    QPixmapCache::insert(key, result);
    return result;
}

}  // namespace ImageAssets
