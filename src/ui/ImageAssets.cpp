#include "ui/ImageAssets.h"

#include <QDir>
#include <QLoggingCategory>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>

Q_LOGGING_CATEGORY(lcImageAssets, "sonarium.ui.images")

namespace {

constexpr double kScreenScale = 2.0;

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

}  // namespace

namespace ImageAssets {

QPixmap imageNamed(const QString& name, const QSizeF& pointSize)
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

QPixmap tinted(const QPixmap& image, const QColor& tint)
{
    if (image.isNull())
        return image;
    QPixmap result(image.size());
    result.setDevicePixelRatio(image.devicePixelRatio());
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.drawPixmap(0, 0, image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(result.rect(), tint);
    return result;
}

}  // namespace ImageAssets
