// The map view moves with the user's hand and keys, and draws tiles fetched from a tile server
// started on 127.0.0.1, kept on disk and credited.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <QKeyEvent>
#include <QStandardPaths>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/foundation/UserDefaults.h"
#include "platform/maps/MapServiceAddresses.h"
#include "platform/maps/MapView.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"
#include "support/MouseDriver.h"
#include "support/TestSupport.h"

namespace {

// Every shown map starts centred here, and the key tests measure the centre's movement against it.
const MapCoordinate kBerlin{52.52, 13.405};

// Compares both axes within 1e-9 degrees, so coordinates reached by different floating-point paths
// still count as the same place.
void expectSamePlace(const MapCoordinate& a, const MapCoordinate& b)
{
    EXPECT_NEAR(a.latitude, b.latitude, 1e-9);
    EXPECT_NEAR(a.longitude, b.longitude, 1e-9);
}

// A shown 300 by 300 view centred on kBerlin with a span of 5000. The tests' pixel positions, such
// as the centre at (150, 150), assume this size.
std::unique_ptr<MapView> shownMap()
{
    auto map = std::make_unique<MapView>();
    map->resize(300, 300);
    map->setRegion(kBerlin, 5000);
    map->show();
    return map;
}

// Sends a vertical wheel event straight to the view. 120 is one standard notch, so +120 is one
// step in and -240 two steps out.
void sendWheel(MapView& map, QPointF at, int delta)
{
    QWheelEvent wheel(at, map.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&map, &wheel);
}

// Moving from (100, 100) to (160, 130) shifts the content 60 right and 30 down, and the place
// first grabbed must end up under the release point.
TEST(MapViewMoves, ADragCarriesThePlaceUnderThePointerAlong)
{
    const auto map = shownMap();
    const MapCoordinate grabbed = map->coordinateForPoint({100, 100});
    MouseDriver mouse(map.get());
    mouse.press({100, 100}, 0);
    mouse.move({130, 110}, 20);
    mouse.move({160, 130}, 40);
    mouse.release({160, 130}, 60);
    expectSamePlace(map->coordinateForPoint({160, 130}), grabbed);
    // Content moving right brings in what lies west, so the centre's longitude falls.
    EXPECT_LT(map->centre().longitude, kBerlin.longitude) << "dragging to the right shows what lies west";
}

// One notch in and two out leave the level one below the start. After each step the place under
// (50, 80) must not move, so zoom turns about the pointer.
TEST(MapViewMoves, TheWheelZoomsAboutThePointerWithinTheTileLevels)
{
    const auto map = shownMap();
    const int zoom = map->zoomLevel();
    const MapCoordinate pointed = map->coordinateForPoint({50, 80});
    sendWheel(*map, {50, 80}, 120);
    EXPECT_EQ(map->zoomLevel(), zoom + 1);
    expectSamePlace(map->coordinateForPoint({50, 80}), pointed);
    sendWheel(*map, {50, 80}, -240);
    EXPECT_EQ(map->zoomLevel(), zoom - 1);
    expectSamePlace(map->coordinateForPoint({50, 80}), pointed);

    // A step of 100 levels overshoots either way and must stop at kMaxZoom or 0.
    map->zoomBy(100, {150, 150});
    EXPECT_EQ(map->zoomLevel(), MapView::kMaxZoom);
    map->zoomBy(-100, {150, 150});
    EXPECT_EQ(map->zoomLevel(), 0);
}

TEST(MapViewMoves, KeysMoveAndZoomTheMap)
{
    // Each case gives a key and the expected sign (-1, 0 or 1) of the centre's move east and
    // north, and its change of level.
    struct Case {
        const char* name;
        int key;
        double eastward;   // sign of the change of the centre's longitude
        double northward;  // sign of the change of its latitude
        int zoomChange;
    };
    const Case cases[] = {
        {"left", Qt::Key_Left, -1, 0, 0}, {"right", Qt::Key_Right, 1, 0, 0}, {"up", Qt::Key_Up, 0, 1, 0},
        {"down", Qt::Key_Down, 0, -1, 0}, {"plus", Qt::Key_Plus, 0, 0, 1},   {"minus", Qt::Key_Minus, 0, 0, -1},
    };
    // A new view for each key, so every case starts from kBerlin at the same level.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto map = shownMap();
        const int zoom = map->zoomLevel();
        QTest::keyClick(map.get(), Qt::Key(c.key));
        const double east = map->centre().longitude - kBerlin.longitude;
        const double north = map->centre().latitude - kBerlin.latitude;
        // The two comparisons give -1, 0 or 1, and moves within 1e-9 degrees count as none;
        // Key_Left lowers the longitude, so 0 - 1 = -1.
        EXPECT_EQ((east > 1e-9) - (east < -1e-9), int(c.eastward));
        EXPECT_EQ((north > 1e-9) - (north < -1e-9), int(c.northward));
        EXPECT_EQ(map->zoomLevel(), zoom + c.zoomChange);
    }
}

// A level chosen by the user must outlast a resize to 400 by 500.
TEST(MapViewMoves, AUserZoomSurvivesAResize)
{
    const auto map = shownMap();
    map->zoomBy(2, {150, 150});
    const int zoom = map->zoomLevel();
    map->resize(400, 500);
    EXPECT_EQ(map->zoomLevel(), zoom);
}

// A single-colour tile encoded as PNG in memory, so any drawn pixel of it can be compared with
// that colour.
QByteArray solidTile(const QColor& colour)
{
    QImage image(MapView::kTileSize, MapView::kTileSize, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

/// The number of tiles the view shows at its zoom level.
int tilesInView(const MapView& map)
{
    // The world point of the view's top-left corner: the centre at this level minus half the view.
    const QPointF origin = MapView::worldPoint(map.centre(), map.zoomLevel()) - QPointF(map.width() / 2.0, map.height() / 2.0);
    // At level z the world is 2^z tiles tall; at level 3 that is 8 rows.
    const int rows = 1 << map.zoomLevel();
    const auto first = [](double at) { return int(std::floor(at / MapView::kTileSize)); };
    // Columns run from the tile under the left edge to the one under the right edge, inclusive.
    // With 100-point tiles, a view from x = 250 to 550 spans columns 2 to 5, which is 4.
    const int columns = first(origin.x() + map.width()) - first(origin.x()) + 1;
    // Rows are clamped to 0..rows-1, so any part of the view above or below the world counts no
    // tiles.
    const int shownRows = std::min(rows - 1, first(origin.y() + map.height())) - std::max(0, first(origin.y())) + 1;
    return columns * shownRows;
}

/// The tiles kept in the disk cache so far.
int keptTiles()
{
    // Counts the .png files in subfolders too; the tests poll it until it reaches the number of
    // tiles in view.
    QDirIterator files(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/map-tiles"),
                       {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    int count = 0;
    for (; files.hasNext(); files.next())
        ++count;
    return count;
}

TEST(MapViewTiles, TilesComeFromTheServerInTheSettingAreKeptOnDiskAndCredited)
{
    const QColor tileColour(0x40, 0xa0, 0x60);
    LoopbackHttpServer server(LoopbackHttpServer::answering(200, solidTile(tileColour), {{"Content-Type", "image/png"}}));
    // The first path segment is the zoom level, which the request check below relies on.
    UserDefaults::standard().setString(server.url("/").toString() + "{z}/{x}/{y}.png", MapServiceAddresses::kTileServerKey);
    UserDefaults::standard().setString("Tiles: Test server", MapServiceAddresses::kTileAttributionKey);

    auto map = shownMap();
    // Every tile in view is fetched (two at a time) and kept on disk before the count is read.
    const int inView = tilesInView(*map);
    // Repaints on each poll until the disk holds at least as many files as tiles in view.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        map->repaint();
        return keptTiles() >= inView;
    })) << "the tiles are fetched";
    // (150, 100) lies clear of the corner band, so it shows the tile colour once tiles are drawn.
    EXPECT_EQ(map->grab().toImage().pixelColor(150, 100), tileColour) << "the tiles are drawn";
    const int requests = server.requestCount();
    // One request for each tile in view: no tile is asked for twice, and none outside the view.
    EXPECT_EQ(requests, inView);
    // A fixed bound that does not rely on tilesInView.
    EXPECT_LE(requests, 9) << "only the tiles in view of a 300-point map";
    for (const LoopbackHttpServer::Request& request : server.requests()) {
        EXPECT_TRUE(request.headers.value("user-agent").startsWith("Sonarium/"));
        EXPECT_TRUE(request.path.startsWith("/" + QByteArray::number(map->zoomLevel()) + "/")) << request.path.constData();
    }
    // The attribution band in the lower right corner is lighter than the tile (read without the
    // focus ring the map, alone in its window, shows along its edges).
    map->clearFocus();
    // The corner pixel must be over 60 lightness units above the tile colour.
    EXPECT_GT(map->grab().toImage().pixelColor(295, 295).lightness(), tileColour.lightness() + 60);

    // Assigning a new view destroys the first; the new view must draw the colour with no new
    // request.
    map = shownMap();  // a new view of the same place reads the disk cache
    EXPECT_TRUE(TestSupport::waitUntil([&] { return map->grab().toImage().pixelColor(150, 100) == tileColour; }))
        << "the kept tiles are drawn";
    EXPECT_EQ(server.requestCount(), requests);
}

/// The bytes of all tile files in the cache folder.
qint64 tileFolderBytes()
{
    // The same .png files keptTiles counts, summed in bytes for comparison with the cache's own
    // total.
    QDirIterator files(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/map-tiles"),
                       {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    qint64 bytes = 0;
    while (files.hasNext())
        bytes += files.nextFileInfo().size();
    return bytes;
}

TEST(MapViewTiles, AllMapViewsKeepTheirTilesInTheOneCacheOfTheProcess)
{
    LoopbackHttpServer server(LoopbackHttpServer::answering(200, solidTile(QColor(0x40, 0xa0, 0x60)), {{"Content-Type", "image/png"}}));
    UserDefaults::standard().setString(server.url("/").toString() + "{z}/{x}/{y}.png", MapServiceAddresses::kTileServerKey);

    // Two views of different places at the same time, as the heat map and a record's details.
    const auto berlin = shownMap();
    const auto paris = shownMap();
    // Moved to Paris after shownMap centred it on Berlin; both views stay shown at once.
    paris->setRegion({48.8566, 2.3522}, 5000);
    const int inView = tilesInView(*berlin) + tilesInView(*paris);
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        berlin->repaint();
        paris->repaint();
        return keptTiles() >= inView;
    }));
    // Reached through the class rather than a view, so it is the cache both views share.
    TileCache& cache = MapView::tileCache();
    // Four bytes per pixel of every kTileSize-square tile in view, summed over both views.
    EXPECT_GE(cache.memoryBytes(), qint64(inView) * MapView::kTileSize * MapView::kTileSize * 4)
        << "both views' pictures count against the one memory budget";
    EXPECT_EQ(cache.diskBytes(), tileFolderBytes()) << "the one disk budget counts every file in the folder";
    EXPECT_EQ(cache.folderScans(), 1) << "the folder is read once";
}

TEST(MapViewTiles, ATileAnswerOverTheSizeCapIsRefusedAndLogged)
{
    // A readable picture followed by padding past the cap: only the cap keeps it off the map.
    const QColor tileColour(0xc0, 0x30, 0x30);
    QByteArray oversize = solidTile(tileColour);
    // Padding of kMaxTileBytes zero bytes pushes the answer past the cap whatever the PNG's own
    // size.
    oversize.append(QByteArray(MapView::kMaxTileBytes, '\0'));
    LoopbackHttpServer server(LoopbackHttpServer::answering(200, oversize, {{"Content-Type", "image/png"}}));
    UserDefaults::standard().setString(server.url("/").toString() + "{z}/{x}/{y}.png", MapServiceAddresses::kTileServerKey);

    // The capture starts before the view exists, so the message from the first fetch is collected.
    TestSupport::LogCapture log;
    auto map = shownMap();
    const QString refusal = QStringLiteral("larger than %1 bytes").arg(MapView::kMaxTileBytes);
    // Ends on either outcome, so a tile drawn against the rules fails fast at the checks below.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        map->repaint();
        return log.contains(refusal) || map->grab().toImage().pixelColor(150, 100) == tileColour;
    }));
    EXPECT_TRUE(log.contains(refusal)) << log.messages().join('\n').toStdString();
    map->repaint();
    // One more repaint lets any late drawing show before the colour must be absent.
    EXPECT_NE(map->grab().toImage().pixelColor(150, 100), tileColour);
}

}  // namespace
