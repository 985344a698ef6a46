/*
 * Draws the main screen's pictures from SVG files found through Bundle at the size asked for.
 */
#include "meter/MeterImages.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>

#include "platform/foundation/Bundle.h"

Q_LOGGING_CATEGORY(lcMeterImages, "sonarium.meter")

QPixmap MeterImages::named(const QString& name, QSize size)
{
    QString baseName = name;
    if (baseName.endsWith(QLatin1String(".png")))
        baseName.chop(4);
    const QString path = Bundle::pathForResource(baseName, QStringLiteral("svg"), QStringLiteral("meter"));
    QSvgRenderer renderer(path);
    // An empty path and a file the SVG renderer cannot parse are treated alike: each gives a null
    // pixmap.
    if (path.isEmpty() || !renderer.isValid()) {
        // The set lives as long as the process, so each missing name is logged only the first time
        // it is asked for.
        static QSet<QString> reported;
        if (!reported.contains(baseName)) {
            reported.insert(baseName);
            qCWarning(lcMeterImages) << "Missing picture" << baseName;
        }
        return {};
    }
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // The backing store is in device pixels while drawing stays in points. For example, 40x40
    // points at ratio 2 makes an 80x80 pixmap that still lays out as 40x40.
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // Filling with transparent first keeps the areas the SVG leaves empty see-through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}
