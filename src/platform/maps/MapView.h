#pragma once
#include <QColor>
#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QPixmap>
#include <QPointF>
#include <QSet>
#include <QString>
#include <QWidget>

#include "platform/maps/TileCache.h"

/// A place on the map (degrees).
struct MapCoordinate {
    double latitude = 0;
    double longitude = 0;
};

/// A pin with a title and a subtitle.
struct MapPin {
    MapCoordinate coordinate;
    QString title;
    QString subtitle;
};

/// A weighted point of the heat layer.
struct HeatPoint {
    MapCoordinate coordinate;
    double weight = 0;
};

/// Our map view: a Web Mercator map of raster tiles with pins and a Gaussian heat layer, which
/// the user moves by dragging or with the arrow keys and zooms with the wheel (about the
/// pointer) or the + and - keys.
///
/// Tiles come from MapServiceAddresses::tileServer() (OpenStreetMap's standard tiles unless
/// the setting names another server; none: a plain background with a graticule), and the
/// server's attribution is shown in the lower right corner. Following the tile servers' usage
/// policy, requests carry the application's User-Agent, at most kMaxTileRequests run at once,
/// only tiles in view are asked for (a tile that scrolled away before its turn is not fetched),
/// and fetched tiles are kept (tileCache(), one for every view of the process:
/// kTileMemoryBudgetBytes of pictures in memory, kTileDiskBudgetBytes of files in
/// CacheLocation/map-tiles, least recently used dropped first) and read from there first, for
/// kTileCacheDays days. A tile answer over kMaxTileBytes or not complete within
/// kTileTimeLimitMs is cut off. A tile that cannot be fetched leaves its square plain (logged)
/// and is not asked for again by this view.
///
/// The shown region is a centre and a whole zoom level; setRegion() picks the level that shows
/// a span in metres in the view. The heat layer draws each point as a Gaussian blob whose
/// strength is its weight relative to the largest weight, coloured from blue through yellow to
/// red.
/// Main thread only.
class MapView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTileSize = 256;
    static constexpr int kMaxZoom = 19;
    static constexpr int kMaxTileRequests = 2;
    static constexpr int kTileCacheDays = 7;
    /// A 256-point raster tile is some tens of kilobytes.
    static constexpr qint64 kMaxTileBytes = 1024 * 1024;
    static constexpr int kTileTimeLimitMs = 20000;
    static constexpr qint64 kTileMemoryBudgetBytes = 64 * 1024 * 1024;
    static constexpr qint64 kTileDiskBudgetBytes = 100 * 1024 * 1024;
    /// How far one press of an arrow key moves the map, in points.
    static constexpr int kKeyPanPoints = 64;

    explicit MapView(QWidget* parent = nullptr);

    /// Shows `spanMetres` by `spanMetres` around `centre`.
    void setRegion(const MapCoordinate& centre, double spanMetres);
    MapCoordinate centre() const { return centre_; }
    int zoomLevel() const { return zoom_; }

    void addPin(const MapPin& pin);
    QList<MapPin> pins() const { return pins_; }
    void setHeatPoints(const QList<HeatPoint>& points);
    QList<HeatPoint> heatPoints() const { return heat_; }
    /// The colours of the plain map drawn where there are no tiles (default: dark grey).
    void setPlainColours(const QColor& background, const QColor& graticule);
    QColor plainBackground() const { return plainBackground_; }

    /// Where `coordinate` lies in the view, in points.
    QPointF pointForCoordinate(const MapCoordinate& coordinate) const;
    /// The place shown at `point` of the view.
    MapCoordinate coordinateForPoint(const QPointF& point) const;
    /// The Web Mercator world point of `coordinate` at zoom `zoom` (pixels of 256-point tiles).
    static QPointF worldPoint(const MapCoordinate& coordinate, int zoom);
    /// The coordinate of a world point at zoom `zoom`.
    static MapCoordinate coordinateForWorldPoint(const QPointF& point, int zoom);
    /// The address of tile (x, y, zoom) from the tile-server template; empty without a server.
    static QString tileAddress(const QString& serverTemplate, int x, int y, int zoom);

    /// The process's one cache of map tiles, shared by every map view: all views' tiles count
    /// against the same budgets, and the tile folder is read once.
    static TileCache& tileCache();

    /// Moves the shown region by `delta` points (the map follows a drag of `delta`).
    void panBy(const QPointF& delta);
    /// Zooms in (positive `levels`) or out, keeping the place at `anchor` (view points) where
    /// it is.
    void zoomBy(int levels, const QPointF& anchor);

signals:
    /// The user moved or zoomed the map.
    void regionChangedByUser();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct TileRequest {
        QString key;
        int x = 0;
        int y = 0;
        int zoom = 0;
    };

    void zoomToShowSpan();
    QPixmap tile(int x, int y);
    void queueTileFetch(int x, int y, int zoom, const QString& key);
    void startTileFetches();
    void paintHeatLayer(QPainter& painter) const;
    void paintPins(QPainter& painter) const;
    void paintGraticule(QPainter& painter, const QPointF& origin) const;
    void paintAttribution(QPainter& painter, const QString& attribution) const;

    MapCoordinate centre_;
    double spanMetres_ = 5e6;
    bool showsSpan_ = true;  // until the user zooms, a resize keeps the span in view
    int zoom_ = 2;
    QList<MapPin> pins_;
    QList<HeatPoint> heat_;
    QColor plainBackground_{0x2b, 0x2d, 0x33};
    QColor graticule_{0x3a, 0x3d, 0x45};
    QPointF lastDragPoint_;
    bool dragging_ = false;

    QNetworkAccessManager network_;
    QList<TileRequest> waitingTiles_;
    QSet<QString> fetchingTiles_;
    QSet<QString> failedTiles_;
};
