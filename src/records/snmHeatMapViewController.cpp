#include "records/snmHeatMapViewController.h"

#include "services/snmEventTracer.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/NavigationController.h"
#include "records/snmRecordsDataManager.h"
#include "records/snmRecordsLocationDataManager.h"

namespace {
constexpr double kHeatMapSpanMetres = 804.672;
constexpr int kKeyZoom = 20;  // map points are compared at the finest level
}  // namespace

snmHeatMapViewController::snmHeatMapViewController(QObject* parent) : ViewController(parent) {}

void snmHeatMapViewController::loadView()
{
    mapView_ = new MapView();
    setView(mapView_);
}

void snmHeatMapViewController::viewDidLoad()
{
    setTitle(Localization::localizedString(QStringLiteral("records.heat_map")));
    const UserDefaults& store = UserDefaults::standard();
    if (store.hasStoredValue(QString::fromLatin1(snmRecordsDataManager::kStoreKey))
        && store.hasStoredValue(QString::fromLatin1(snmRecordsLocationDataManager::kStoreKey)))
        mapView_->setHeatPoints(getData());
    snmEventTracer::addEvent(QStringLiteral("Heatmap open"));
}

void snmHeatMapViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false);
}

void snmHeatMapViewController::viewDidLayoutSubviews()
{
    mapView_->update();
}

QList<HeatPoint> snmHeatMapViewController::getData()
{
    const snmRecordsDataManager& records = snmRecordsDataManager::sharedInstance();
    const snmRecordsLocationDataManager& places = snmRecordsLocationDataManager::sharedInstance();
    QList<HeatPoint> points;
    QList<QPointF> keys;
    if (places.itemsCount() == 0)
        return points;
    for (int i = 0; i < records.itemsCount(); ++i) {
        const auto record = records.itemAtIndex(i);
        const QDateTime reference = record->saveDate.value_or(QDateTime::currentDateTime());
        const auto place = places.nearestLocation(reference, snmRecordsLocationDataManager::kHeatMapBoundSeconds);
        if (!place)
            continue;
        const MapCoordinate coordinate{place->placeLatitude(), place->placeLongitude()};
        if (i == records.itemsCount() - 1)
            mapView_->setRegion(coordinate, kHeatMapSpanMetres);
        const QPointF key = MapView::worldPoint(coordinate, kKeyZoom);
        const HeatPoint point{coordinate, double(record->avgSound.value_or(0))};
        if (const qsizetype known = keys.indexOf(key); known >= 0) {
            points[known] = point;
        } else {
            keys.append(key);
            points.append(point);
        }
    }
    return points;
}
