/*
 * A widget that draws a slippy map in the Web Mercator projection, with a heat layer, pins and the
 * tile credit on top. The view is held as a centre coordinate and a whole zoom level. worldPoint()
 * and coordinateForWorldPoint() convert between coordinates and points on the whole world at a
 * given zoom, and every view conversion offsets from the centre. Painting drives tile loading:
 * paintEvent() queues the visible tiles missing from the shared TileCache, startTileFetches()
 * sends up to kMaxTileRequests of them, and each finished fetch calls update(), which repaints and
 * sends the next. Without a tile server a plain graticule is drawn instead.
 */
#include "platform/maps/MapView.h"

#include <QCryptographicHash>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStandardPaths>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "platform/foundation/SharedInstances.h"
#include "platform/maps/BoundedReply.h"
#include "platform/maps/MapServiceAddresses.h"
#include "platform/views/KeyboardActivation.h"

Q_LOGGING_CATEGORY(lcMap, "sonarium.platform.maps")

namespace {
constexpr double kEarthCircumferenceMetres = 40075016.686;
constexpr double kMaxLatitude = 85.05112878;
constexpr double kHeatRadius = 40;

QColor heatColour(double strength)
{
    // Blue, cyan, yellow, red with rising strength.
    const double t = std::clamp(strength, 0.0, 1.0);
    QColor colour;
    // The hue runs from 0.66 at strength 0 to 0 at strength 1, and the opacity from 0.25 to 0.75;
    // strength 0.5 gives hue 0.33 at half opacity.
    colour.setHsvF(float(0.66 * (1 - t)), 0.9f, 1.0f, float(0.25 + 0.5 * t));
    return colour;
}

QString serverTag(const QString& server)
{
    // A short hash of the server address starts every tile key, so tiles from different servers
    // never mix in the cache.
    return QString::fromLatin1(QCryptographicHash::hash(server.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
}
}  // namespace

MapView::MapView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tab reaches the map (the arrow keys move it) and the kit's ring shows it has the focus.
    KeyboardActivation::install(this, [] {});
    setCursor(Qt::OpenHandCursor);
}

TileCache& MapView::tileCache()
{
    // One cache is shared by every map view and made on first use; the reset hook drops it, so the
    // next use makes a new one.
    static std::unique_ptr<TileCache> shared;
    if (!shared) {
        shared = std::make_unique<TileCache>(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/map-tiles"),
                                             kTileMemoryBudgetBytes, kTileDiskBudgetBytes, kTileCacheDays);
        SharedInstances::registerReset([] { shared.reset(); });  // each test's fresh cache folder
    }
    return *shared;
}

void MapView::setRegion(const MapCoordinate& centre, double spanMetres)
{
    centre_ = centre;
    // A span below 1 m is raised to 1 m, which keeps the logarithm in zoomToShowSpan() finite.
    spanMetres_ = std::max(1.0, spanMetres);
    // While this flag is set, each resize recomputes the zoom to keep the span in view; a zoom by
    // the user clears it.
    showsSpan_ = true;
    zoomToShowSpan();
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

void MapView::setPlainColours(const QColor& background, const QColor& graticule)
{
    plainBackground_ = background;
    graticule_ = graticule;
    update();
}

void MapView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (showsSpan_)
        zoomToShowSpan();
}

void MapView::zoomToShowSpan()
{
    // The largest whole zoom at which the span fits the shorter side of the view.
    const double side = std::max(1, std::min(width(), height()));
    // Metres per point shrink with the cosine of the latitude, which is first clamped to the
    // projection's limit.
    const double latitudeScale = std::cos(std::clamp(centre_.latitude, -kMaxLatitude, kMaxLatitude) * std::numbers::pi / 180);
    const double metresPerPointAtZoom0 = kEarthCircumferenceMetres * latitudeScale / kTileSize;
    const double wanted = spanMetres_ / side;
    // Example: if a point at zoom 0 covers 100 times the wanted metres, log2(100) is about 6.64
    // and zoom 6 is chosen. There a point covers about 1.56 times the wanted metres, so the span
    // fits with room to spare.
    zoom_ = std::clamp(int(std::floor(std::log2(metresPerPointAtZoom0 / wanted))), 0, kMaxZoom);
}

QPointF MapView::worldPoint(const MapCoordinate& coordinate, int zoom)
{
    const double scale = kTileSize * std::pow(2.0, zoom);
    // Latitudes past the Web Mercator limit are clamped, because the square map of the world ends
    // there.
    const double latitude = std::clamp(coordinate.latitude, -kMaxLatitude, kMaxLatitude) * std::numbers::pi / 180;
    // Example: longitude 0 and latitude 0 both map to half the scale, the middle of the world
    // square.
    const double x = (coordinate.longitude + 180.0) / 360.0 * scale;
    const double y = (1 - std::log(std::tan(latitude) + 1 / std::cos(latitude)) / std::numbers::pi) / 2 * scale;
    return {x, y};
}

MapCoordinate MapView::coordinateForWorldPoint(const QPointF& point, int zoom)
{
    const double scale = kTileSize * std::pow(2.0, zoom);
    const double longitude = point.x() / scale * 360.0 - 180.0;
    const double mercator = std::numbers::pi * (1 - 2 * point.y() / scale);
    const double latitude = std::atan(std::sinh(mercator)) * 180 / std::numbers::pi;
    // The world repeats east and west; north and south it ends.
    const double wrapped = std::remainder(longitude, 360.0);
    return {std::clamp(latitude, -kMaxLatitude, kMaxLatitude), wrapped == 180.0 ? -180.0 : wrapped};
}

QPointF MapView::pointForCoordinate(const MapCoordinate& coordinate) const
{
    return worldPoint(coordinate, zoom_) - worldPoint(centre_, zoom_) + QPointF(width() / 2.0, height() / 2.0);
}

MapCoordinate MapView::coordinateForPoint(const QPointF& point) const
{
    return coordinateForWorldPoint(worldPoint(centre_, zoom_) + point - QPointF(width() / 2.0, height() / 2.0), zoom_);
}

void MapView::panBy(const QPointF& delta)
{
    // The content follows the drag, so the new centre is the place that lay delta away from the
    // middle in the opposite direction.
    centre_ = coordinateForPoint(QPointF(width() / 2.0, height() / 2.0) - delta);
    update();
    emit regionChangedByUser();
}

void MapView::zoomBy(int levels, const QPointF& anchor)
{
    const int zoom = std::clamp(zoom_ + levels, 0, kMaxZoom);
    // An unchanged zoom, at either end of the range, leaves the region alone and sends no signal.
    if (zoom == zoom_)
        return;
    const MapCoordinate anchored = coordinateForPoint(anchor);
    zoom_ = zoom;
    // A zoom by the user stops resizes from refitting the span.
    showsSpan_ = false;
    // Put the anchored place back under the anchor.
    centre_ = coordinateForWorldPoint(worldPoint(anchored, zoom_) - anchor + QPointF(width() / 2.0, height() / 2.0), zoom_);
    update();
    emit regionChangedByUser();
}

void MapView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    dragging_ = true;
    lastDragPoint_ = event->position();
    setCursor(Qt::ClosedHandCursor);
}

void MapView::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return QWidget::mouseMoveEvent(event);
    panBy(event->position() - lastDragPoint_);
    lastDragPoint_ = event->position();
}

void MapView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!dragging_ || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    dragging_ = false;
    setCursor(Qt::OpenHandCursor);
}

void MapView::wheelEvent(QWheelEvent* event)
{
    // Example: an angle delta of 240 gives 2 levels; a touchpad delta smaller than one step
    // truncates to 0 and the event is passed on.
    const int steps = event->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
    if (steps == 0)
        return event->ignore();
    zoomBy(steps, event->position());
}

void MapView::keyPressEvent(QKeyEvent* event)
{
    const QPointF middle(width() / 2.0, height() / 2.0);
    switch (event->key()) {
    // Left moves the content right, showing what lies to the west; the other arrows work the same
    // way.
    case Qt::Key_Left: panBy({kKeyPanPoints, 0}); break;
    case Qt::Key_Right: panBy({-kKeyPanPoints, 0}); break;
    case Qt::Key_Up: panBy({0, kKeyPanPoints}); break;
    case Qt::Key_Down: panBy({0, -kKeyPanPoints}); break;
    case Qt::Key_Plus:
    // Equal is taken as well, because plus often shares its key with it.
    case Qt::Key_Equal: zoomBy(1, middle); break;
    case Qt::Key_Minus: zoomBy(-1, middle); break;
    default: QWidget::keyPressEvent(event);
    }
}

QString MapView::tileAddress(const QString& serverTemplate, int x, int y, int zoom)
{
    if (serverTemplate.isEmpty())
        return {};
    QString address = serverTemplate;
    // Every occurrence of each placeholder is replaced; a template with none is returned
    // unchanged.
    return address.replace(QStringLiteral("{z}"), QString::number(zoom))
        .replace(QStringLiteral("{x}"), QString::number(x))
        .replace(QStringLiteral("{y}"), QString::number(y));
}

QPixmap MapView::tile(int x, int y)
{
    const QString key = QStringLiteral("%1/%2/%3/%4").arg(serverTag(MapServiceAddresses::tileServer())).arg(zoom_).arg(x).arg(y);
    if (const std::optional<QPixmap> known = tileCache().find(key))
        return *known;
    if (!failedTiles_.contains(key))
        queueTileFetch(x, y, zoom_, key);
    // An empty pixmap tells paintEvent() to leave the background showing until the fetch arrives.
    return {};
}

void MapView::queueTileFetch(int x, int y, int zoom, const QString& key)
{
    // A tile already in flight is not queued a second time.
    if (fetchingTiles_.contains(key))
        return;
    waitingTiles_.append({key, x, y, zoom});
}

void MapView::startTileFetches()
{
    const QString server = MapServiceAddresses::tileServer();
    while (fetchingTiles_.size() < kMaxTileRequests && !waitingTiles_.isEmpty()) {
        const TileRequest wanted = waitingTiles_.takeFirst();
        const QString address = tileAddress(server, wanted.x, wanted.y, wanted.zoom);
        // With no tile server there is nothing to fetch, so the loop stops.
        if (address.isEmpty())
            return;
        fetchingTiles_.insert(wanted.key);
        QNetworkRequest request{QUrl(address)};
        request.setHeader(QNetworkRequest::UserAgentHeader, MapServiceAddresses::userAgent());
        QNetworkReply* reply = network_.get(request);
        BoundedReply::bound(reply, kMaxTileBytes, kTileTimeLimitMs);
        connect(reply, &QNetworkReply::finished, this, [this, reply, key = wanted.key] {
            reply->deleteLater();
            fetchingTiles_.remove(key);
            QString failure = BoundedReply::failure(reply);
            // Bytes are read only from a reply that arrived whole; a refused or failed reply
            // yields none.
            const QByteArray bytes = failure.isEmpty() ? reply->readAll() : QByteArray();
            QPixmap pixmap;
            if (failure.isEmpty() && !pixmap.loadFromData(bytes))
                failure = QStringLiteral("not a picture");
            if (!failure.isEmpty()) {
                qCWarning(lcMap).noquote() << "Map tile" << key << "not loaded:" << failure;
                failedTiles_.insert(key);  // drawn plain; not asked again for this view
            } else {
                tileCache().store(key, pixmap, bytes);
            }
            update();  // paints the tile and starts the next fetch
        });
    }
}

void MapView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), plainBackground_);
    // origin is the world point at the view's top-left corner at the current zoom.
    const QPointF origin = worldPoint(centre_, zoom_) - QPointF(width() / 2.0, height() / 2.0);
    const int tiles = 1 << zoom_;
    const QString attribution = MapServiceAddresses::tileAttribution();
    if (!MapServiceAddresses::tileServer().isEmpty()) {
        // Only what is in view now is fetched: tiles that scrolled away are not asked for.
        waitingTiles_.clear();
        const int firstX = int(std::floor(origin.x() / kTileSize));
        const int firstY = int(std::floor(origin.y() / kTileSize));
        const int lastX = int(std::floor((origin.x() + width()) / kTileSize));
        const int lastY = int(std::floor((origin.y() + height()) / kTileSize));
        // Rows are clamped to the world, which ends north and south. Columns are not clamped; they
        // wrap, so the world repeats east and west.
        for (int ty = std::max(0, firstY); ty <= std::min(tiles - 1, lastY); ++ty) {
            for (int tx = firstX; tx <= lastX; ++tx) {
                // Example: with 4 tiles across, column -1 wraps to ((-1 % 4) + 4) % 4 = 3.
                const int wrappedX = ((tx % tiles) + tiles) % tiles;
                const QPixmap image = tile(wrappedX, ty);
                if (!image.isNull())
                    painter.drawPixmap(QRectF(tx * kTileSize - origin.x(), ty * kTileSize - origin.y(), kTileSize, kTileSize),
                                       image, QRectF(image.rect()));
            }
        }
        // Sending after the loop fetches only the tiles this paint queued.
        startTileFetches();
    } else {
        paintGraticule(painter, origin);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    paintHeatLayer(painter);
    paintPins(painter);
    if (!attribution.isEmpty())
        paintAttribution(painter, attribution);
}

void MapView::paintGraticule(QPainter& painter, const QPointF& origin) const
{
    painter.setPen(QPen(graticule_, 1));
    const double step = kTileSize / 4.0;
    // Lines fall every quarter tile and are offset by the origin, so they move with the map when
    // it is dragged.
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
    // With no positive weight there is nothing to draw, and returning here also avoids dividing by
    // zero below.
    if (strongest <= 0)
        return;
    for (const HeatPoint& point : heat_) {
        // Strength is relative to the strongest point, so that point is drawn at strength 1.
        const double strength = point.weight / strongest;
        const QPointF centre = pointForCoordinate(point.coordinate);
        QRadialGradient blob(centre, kHeatRadius);
        // A Gaussian fall-off sampled along the radius.
        for (int i = 0; i <= 8; ++i) {
            const double r = i / 8.0;
            QColor colour = heatColour(strength * std::exp(-4 * r * r));
            // The fall-off is applied to both colour and opacity; at the rim it is exp(-4), about
            // 2 percent.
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
        // Two curves make a teardrop whose tip sits on the coordinate and whose head rises 32
        // points above it.
        path.cubicTo(tip + QPointF(-14, -16), tip + QPointF(-10, -32), tip + QPointF(0, -32));
        path.cubicTo(tip + QPointF(10, -32), tip + QPointF(14, -16), tip);
        painter.setPen(QPen(Qt::white, 1.5));
        painter.setBrush(QColor(0xE8, 0x39, 0x4A));
        painter.drawPath(path);
        painter.setBrush(Qt::white);
        painter.drawEllipse(tip + QPointF(0, -22), 4, 4);
    }
}

void MapView::paintAttribution(QPainter& painter, const QString& attribution) const
{
    QFont font = painter.font();
    font.setPointSizeF(9);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    // The box sits in the bottom-right corner, sized to the text width plus 10 points by the line
    // height plus 4.
    const QRectF box(width() - metrics.horizontalAdvance(attribution) - 10, height() - metrics.height() - 4,
                     metrics.horizontalAdvance(attribution) + 10, metrics.height() + 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawRect(box);
    painter.setPen(QColor(0x33, 0x33, 0x33));
    painter.drawText(box, Qt::AlignCenter, attribution);
}
