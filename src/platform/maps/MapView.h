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

/// Our map view: a Web Mercator map of raster tiles with pins and a Gaussian heat layer.
///
/// Tiles come from the tile server whose address template is the stored setting
/// "MAP_TILE_SERVER_URL" (e.g. "https://tiles.example.org/{z}/{x}/{y}.png"); without one the map
/// is a plain background with a graticule. Fetched tiles are kept in a disk cache
/// (CacheLocation/map-tiles) and read from there first. A tile that cannot be fetched leaves
/// its square plain (logged once per server answer).
///
/// The shown region is a centre and a span in metres; the zoom level is the whole level that
/// shows the span in the view. The heat layer draws each point as a Gaussian blob whose
/// strength is its weight relative to the largest weight, coloured from blue through yellow to
/// red.
/// Main thread only.
class MapView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTileSize = 256;
    static constexpr auto kTileServerKey = "MAP_TILE_SERVER_URL";

    explicit MapView(QWidget* parent = nullptr);

    /// Shows `spanMetres` by `spanMetres` around `centre`.
    void setRegion(const MapCoordinate& centre, double spanMetres);
    MapCoordinate centre() const { return centre_; }
    int zoomLevel() const { return zoom_; }

    void addPin(const MapPin& pin);
    QList<MapPin> pins() const { return pins_; }
    void setHeatPoints(const QList<HeatPoint>& points);
    QList<HeatPoint> heatPoints() const { return heat_; }

    /// Where `coordinate` lies in the view, in points.
    QPointF pointForCoordinate(const MapCoordinate& coordinate) const;
    /// The Web Mercator world point of `coordinate` at zoom `zoom` (pixels of 256-point tiles).
    static QPointF worldPoint(const MapCoordinate& coordinate, int zoom);
    /// The address of tile (x, y, zoom) from the tile-server template; empty without a server.
    static QString tileAddress(const QString& serverTemplate, int x, int y, int zoom);
protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateZoom();
    QPixmap tile(int x, int y);
    void fetchTile(int x, int y, int zoom, const QString& key);
    QString cachePath(int x, int y, int zoom) const;
    void paintHeatLayer(QPainter& painter) const;
    void paintPins(QPainter& painter) const;
    void paintGraticule(QPainter& painter, const QPointF& origin) const;

    MapCoordinate centre_;
    double spanMetres_ = 5e6;
    int zoom_ = 2;
    QList<MapPin> pins_;
    QList<HeatPoint> heat_;
    QNetworkAccessManager network_;
    QHash<QString, QPixmap> tiles_;
    QSet<QString> pending_;
};
