#include "platform/maps/MapView.h"

#include <QCryptographicHash>
#include <QDir>
#include <QPainterPath>
#include <QFile>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QPainter>
#include <QRadialGradient>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UserDefaults.h"

Q_LOGGING_CATEGORY(lcMap, "sonarium.platform.maps")

namespace {
constexpr double kEarthCircumferenceMetres = 40075016.686;
constexpr double kMaxLatitude = 85.05112878;
constexpr int kMaxZoom = 19;
constexpr double kHeatRadius = 40;
const QColor kPlainBackground(0x2b, 0x2d, 0x33);
const QColor kGraticule(0x3a, 0x3d, 0x45);

QColor heatColour(double strength)
{
    // Blue, cyan, yellow, red with rising strength.
    const double t = std::clamp(strength, 0.0, 1.0);
    QColor colour;
    colour.setHsvF(float(0.66 * (1 - t)), 0.9f, 1.0f, float(0.25 + 0.5 * t));
    return colour;
}

QString tileServer()
{
    return UserDefaults::standard().stringForKey(QString::fromLatin1(MapView::kTileServerKey)).trimmed();
}
}  // namespace

MapView::MapView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MapView::setRegion(const MapCoordinate& centre, double spanMetres)
{
    centre_ = centre;
    spanMetres_ = std::max(1.0, spanMetres);
    updateZoom();
    update();
}

void MapView::addPin(const MapPin& pin)
{
    pins_.append(pin);
    update();
}

void MapView::setHeatPoints(const QList<HeatPoint>& points)
{
    heat_ = points;
    update();
}

void MapView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateZoom();
}

void MapView::updateZoom()
{
    // The largest whole zoom at which the span fits the shorter side of the view.
    const double side = std::max(1, std::min(width(), height()));
    const double latitudeScale = std::cos(std::clamp(centre_.latitude, -kMaxLatitude, kMaxLatitude) * std::numbers::pi / 180);
    const double metresPerPointAtZoom0 = kEarthCircumferenceMetres * latitudeScale / kTileSize;
    const double wanted = spanMetres_ / side;
    zoom_ = std::clamp(int(std::floor(std::log2(metresPerPointAtZoom0 / wanted))), 0, kMaxZoom);
}

QPointF MapView::worldPoint(const MapCoordinate& coordinate, int zoom)
{
    const double scale = kTileSize * std::pow(2.0, zoom);
    const double latitude = std::clamp(coordinate.latitude, -kMaxLatitude, kMaxLatitude) * std::numbers::pi / 180;
    const double x = (coordinate.longitude + 180.0) / 360.0 * scale;
    const double y = (1 - std::log(std::tan(latitude) + 1 / std::cos(latitude)) / std::numbers::pi) / 2 * scale;
    return {x, y};
}

QPointF MapView::pointForCoordinate(const MapCoordinate& coordinate) const
{
    return worldPoint(coordinate, zoom_) - worldPoint(centre_, zoom_) + QPointF(width() / 2.0, height() / 2.0);
}

QString MapView::tileAddress(const QString& serverTemplate, int x, int y, int zoom)
{
    if (serverTemplate.isEmpty())
        return {};
    QString address = serverTemplate;
    return address.replace(QStringLiteral("{z}"), QString::number(zoom))
        .replace(QStringLiteral("{x}"), QString::number(x))
        .replace(QStringLiteral("{y}"), QString::number(y));
}

QString MapView::cachePath(int x, int y, int zoom) const
{
    const QString server = QString::fromLatin1(QCryptographicHash::hash(tileServer().toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
           + QStringLiteral("/map-tiles/%1/%2/%3/%4.png").arg(server).arg(zoom).arg(x).arg(y);
}

QPixmap MapView::tile(int x, int y)
{
    const QString key = QStringLiteral("%1/%2/%3").arg(zoom_).arg(x).arg(y);
    if (const auto cached = tiles_.constFind(key); cached != tiles_.constEnd())
        return *cached;
    QPixmap fromDisk;
    if (fromDisk.load(cachePath(x, y, zoom_))) {
        tiles_.insert(key, fromDisk);
        return fromDisk;
    }
    fetchTile(x, y, zoom_, key);
    return {};
}

void MapView::fetchTile(int x, int y, int zoom, const QString& key)
{
    const QString address = tileAddress(tileServer(), x, y, zoom);
    if (address.isEmpty() || pending_.contains(key))
        return;
    pending_.insert(key);
    QNetworkRequest request{QUrl(address)};
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Sonarium map view"));
    QNetworkReply* reply = network_.get(request);
    const QString path = cachePath(x, y, zoom);
    connect(reply, &QNetworkReply::finished, this, [this, reply, key, path] {
        reply->deleteLater();
        pending_.remove(key);
        const QByteArray bytes = reply->readAll();
        QPixmap pixmap;
        if (reply->error() != QNetworkReply::NoError || !pixmap.loadFromData(bytes)) {
            qCWarning(lcMap) << "Map tile" << key << "not loaded:" << reply->errorString();
            tiles_.insert(key, QPixmap());  // drawn plain; not asked again for this view
            return;
        }
        FileSystem::writeFileAtomically(path, bytes, false);
        tiles_.insert(key, pixmap);
        update();
    });
}

void MapView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kPlainBackground);
    const QPointF origin = worldPoint(centre_, zoom_) - QPointF(width() / 2.0, height() / 2.0);
    const int tiles = 1 << zoom_;
    if (!tileServer().isEmpty()) {
        const int firstX = int(std::floor(origin.x() / kTileSize));
        const int firstY = int(std::floor(origin.y() / kTileSize));
        const int lastX = int(std::floor((origin.x() + width()) / kTileSize));
        const int lastY = int(std::floor((origin.y() + height()) / kTileSize));
        for (int ty = std::max(0, firstY); ty <= std::min(tiles - 1, lastY); ++ty) {
            for (int tx = firstX; tx <= lastX; ++tx) {
                const int wrappedX = ((tx % tiles) + tiles) % tiles;
                const QPixmap image = tile(wrappedX, ty);
                if (!image.isNull())
                    painter.drawPixmap(QRectF(tx * kTileSize - origin.x(), ty * kTileSize - origin.y(), kTileSize, kTileSize),
                                       image, QRectF(image.rect()));
            }
        }
    } else {
        paintGraticule(painter, origin);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    paintHeatLayer(painter);
    paintPins(painter);
}

void MapView::paintGraticule(QPainter& painter, const QPointF& origin) const
{
    painter.setPen(QPen(kGraticule, 1));
    const double step = kTileSize / 4.0;
    for (double x = -std::fmod(origin.x(), step); x < width(); x += step)
        painter.drawLine(QPointF(x, 0), QPointF(x, height()));
    for (double y = -std::fmod(origin.y(), step); y < height(); y += step)
        painter.drawLine(QPointF(0, y), QPointF(width(), y));
}

void MapView::paintHeatLayer(QPainter& painter) const
{
    double strongest = 0;
    for (const HeatPoint& point : heat_)
        strongest = std::max(strongest, point.weight);
    if (strongest <= 0)
        return;
    for (const HeatPoint& point : heat_) {
        const double strength = point.weight / strongest;
        const QPointF centre = pointForCoordinate(point.coordinate);
        QRadialGradient blob(centre, kHeatRadius);
        // A Gaussian fall-off sampled along the radius.
        for (int i = 0; i <= 8; ++i) {
            const double r = i / 8.0;
            QColor colour = heatColour(strength * std::exp(-4 * r * r));
            colour.setAlphaF(float(colour.alphaF() * std::exp(-4 * r * r)));
            blob.setColorAt(r, colour);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(blob);
        painter.drawEllipse(centre, kHeatRadius, kHeatRadius);
    }
}

void MapView::paintPins(QPainter& painter) const
{
    for (const MapPin& pin : pins_) {
        const QPointF tip = pointForCoordinate(pin.coordinate);
        QPainterPath path;
        path.moveTo(tip);
        path.cubicTo(tip + QPointF(-14, -16), tip + QPointF(-10, -32), tip + QPointF(0, -32));
        path.cubicTo(tip + QPointF(10, -32), tip + QPointF(14, -16), tip);
        painter.setPen(QPen(Qt::white, 1.5));
        painter.setBrush(QColor(0xE8, 0x39, 0x4A));
        painter.drawPath(path);
        painter.setBrush(Qt::white);
        painter.drawEllipse(tip + QPointF(0, -22), 4, 4);
    }
}
